#include "platform/win32/dll_search.h"

#include <windows.h>

namespace platform::win32 {
namespace {

// From newer headers than the Windows XP ones this backend builds against.
constexpr DWORD kLoadLibrarySearchSystem32 = 0x00000800;

template <typename Function>
Function Kernel32Function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

}  // namespace

void RestrictDllSearchToSystemFolder() {
  // Windows 8, or Windows 7 and Vista with update KB2533623.
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  if (auto setDefault = Kernel32Function<SetDefaultDllDirectoriesFunction>("SetDefaultDllDirectories")) {
    if (setDefault(kLoadLibrarySearchSystem32)) return;
  }
  // Windows XP SP1 and later: an empty text takes the current folder out of the search.
  using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);
  if (auto setDirectory = Kernel32Function<SetDllDirectoryFunction>("SetDllDirectoryA")) setDirectory("");
}

}  // namespace platform::win32
