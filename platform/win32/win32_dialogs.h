// The common Save As dialog (GetSaveFileNameW) and message boxes (MessageBoxA).
#pragma once

#include <windows.h>

#include "platform/dialog_services.h"

namespace platform::win32 {

class Win32Platform;

class Win32Dialogs : public DialogServices {
 public:
  explicit Win32Dialogs(Win32Platform& desktop) : desktop_(desktop) {}

  bool AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) override;
  void ShowMessage(Window* owner, const std::string& caption, const std::string& text, MessageIcon icon) override;

 private:
  HWND OwnerFor(Window* owner) const;

  Win32Platform& desktop_;
};

}  // namespace platform::win32
