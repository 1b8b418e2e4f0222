// The common Save As dialog (GetSaveFileNameA) and message boxes (MessageBoxA).
#pragma once

#include <windows.h>

#include "platform/dialog_services.h"

namespace platform::win32 {

class Win32Dialogs : public DialogServices {
 public:
  // Owner of dialogs asked for without one: the application window.
  void SetDefaultOwner(HWND owner) { defaultOwner_ = owner; }

  bool AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) override;
  void ShowMessage(Window* owner, const std::string& caption, const std::string& text, MessageIcon icon) override;

 private:
  HWND OwnerFor(Window* owner) const;

  HWND defaultOwner_ = nullptr;
};

}  // namespace platform::win32
