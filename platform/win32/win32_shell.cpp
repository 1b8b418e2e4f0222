/*
 * Looks up special folders and hands targets to the shell to open, keeping no state between calls.
 * Both methods report failure as false.
 */
#include "platform/win32/win32_shell.h"

#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace platform::win32 {

// The path is written only on success. The enumerator's value goes to the shell as its folder
// number, so the two must agree. The item list is the caller's to free, through the shell's
// allocator.
bool Win32Shell::FolderPath(ShellFolder folder, std::string& path) {
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) return false;
  LPITEMIDLIST items = nullptr;
  bool found = false;
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, static_cast<int>(folder), &items)) && items) {
    wchar_t buffer[MAX_PATH + 1] = {};
    if (SHGetPathFromIDListW(items, buffer) && buffer[0] != L'\0') {
      // The trimming below turns "D:\" into "D:".
      path = Utf8FromWide(buffer);
      // A drive's root comes with its separator; every other folder without one.
      if (path.size() > 1 && path.back() == '\\') path.pop_back();
      found = true;
    }
    allocator->Free(items);
  }
  allocator->Release();
  return found;
}

bool Win32Shell::Open(const std::string& target, const std::string& parameters, const std::string& workingFolder) {
  const std::wstring wideTarget = WideFromAnsi(target);
  const std::wstring wideParameters = WideFromAnsi(parameters);
  const std::wstring wideFolder = WideFromAnsi(workingFolder);
  // A null verb asks for the target's default action, and a null folder means the current one. The
  // result is a status code, not a real handle.
  HINSTANCE result = ShellExecuteW(nullptr, nullptr, wideTarget.c_str(), wideParameters.c_str(),
                                   wideFolder.empty() ? nullptr : wideFolder.c_str(), SW_SHOWNORMAL);
  // Values above 32 mean success.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform::win32
