// vellumio.exe's entry point: the card player over the Win32 desktop. Built only for Windows;
// the system's headers stay in the backend, so the entry is declared here by its shape alone.
#include "app/player.h"
#include "platform/stale_temp_files.h"
#include "platform/win32/dll_search.h"
#include "platform/win32/make_platform.h"

struct HINSTANCE__;

extern "C" int __stdcall WinMain(HINSTANCE__*, HINSTANCE__*, char*, int) {
  platform::win32::RestrictDllSearchToSystemFolder();
  const std::unique_ptr<platform::Platform> desktop = platform::win32::MakeWin32Platform();
  platform::RemoveStaleTempFiles(*desktop);
  return app::RunPlayer(*desktop);
}
