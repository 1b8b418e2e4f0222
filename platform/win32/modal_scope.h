// While a modal window or box is up, the thread's other windows take no input: a ModalScope
// disables the visible, enabled top-level windows of the calling thread for its lifetime, then
// enables them again and gives activation back to the window that had it.
#pragma once

#include <windows.h>

#include <vector>

namespace platform::win32 {

class ModalScope {
 public:
  // All but the given window (which may be nullptr).
  explicit ModalScope(HWND except);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  HWND active_;
  std::vector<HWND> disabled_;
};

}  // namespace platform::win32
