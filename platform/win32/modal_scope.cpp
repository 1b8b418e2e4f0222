/*
 * Lists the thread's usable windows, disables them on construction and enables that same list
 * again on destruction.
 */
#include "platform/win32/modal_scope.h"

#include <algorithm>

namespace platform::win32 {
namespace {

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM context) {
  // Windows that are already disabled are left out, so an inner scope does not enable what an
  // outer one disabled.
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
  }
  return TRUE;
}

}  // namespace

ModalScope::ModalScope(HWND except) : active_(GetActiveWindow()) {
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&disabled_));
  disabled_.erase(std::remove(disabled_.begin(), disabled_.end(), except), disabled_.end());
  for (HWND window : disabled_) EnableWindow(window, FALSE);
}

ModalScope::~ModalScope() {
  for (HWND window : disabled_) {
    // A window may have been destroyed while the scope lasted.
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  if (active_ && IsWindow(active_) && IsWindowVisible(active_)) SetActiveWindow(active_);
}

}  // namespace platform::win32
