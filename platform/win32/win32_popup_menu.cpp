#include "platform/win32/win32_popup_menu.h"

#include "platform/win32/win32_window.h"

namespace platform::win32 {

Win32PopupMenu::Win32PopupMenu(Win32Window& owner) : owner_(owner), menu_(CreatePopupMenu()) {}

Win32PopupMenu::~Win32PopupMenu() {
  if (menu_) DestroyMenu(menu_);
}

void Win32PopupMenu::AddItem(int id, const std::string& caption) {
  AppendMenuA(menu_, MF_STRING, static_cast<UINT_PTR>(id), caption.c_str());
}

void Win32PopupMenu::AddSeparator() { AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr); }

void Win32PopupMenu::SetEnabled(int id, bool enabled) {
  EnableMenuItem(menu_, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Win32PopupMenu::SetChecked(int id, bool checked) {
  CheckMenuItem(menu_, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

std::optional<int> Win32PopupMenu::Show(int screenX, int screenY) {
  HWND owner = owner_.Handle();
  // A menu whose owner is not in the foreground would not close on a click elsewhere; the
  // message afterwards lets the owner notice the menu has gone.
  SetForegroundWindow(GetAncestor(owner, GA_ROOT));
  const UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY;
  const int scale = owner_.Scale();
  const int chosen =
      static_cast<int>(TrackPopupMenu(menu_, flags, screenX * scale, screenY * scale, 0, owner, nullptr));
  PostMessageA(owner, WM_NULL, 0, 0);
  if (chosen == 0) return std::nullopt;
  return chosen;
}

}  // namespace platform::win32
