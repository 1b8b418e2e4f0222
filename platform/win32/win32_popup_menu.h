// A popup menu tracked with TrackPopupMenu, which returns the chosen command itself.
#pragma once

#include <windows.h>

#include "platform/popup_menu.h"

namespace platform::win32 {

class Win32Window;

class Win32PopupMenu : public PopupMenu {
 public:
  explicit Win32PopupMenu(Win32Window& owner);
  ~Win32PopupMenu() override;
  Win32PopupMenu(const Win32PopupMenu&) = delete;
  Win32PopupMenu& operator=(const Win32PopupMenu&) = delete;

  void AddItem(int id, const std::string& caption) override;
  void AddSeparator() override;
  void SetEnabled(int id, bool enabled) override;
  void SetChecked(int id, bool checked) override;
  std::optional<int> Show(int screenX, int screenY) override;

 private:
  Win32Window& owner_;
  HMENU menu_;
};

}  // namespace platform::win32
