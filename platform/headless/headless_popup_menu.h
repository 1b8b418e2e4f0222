// A popup menu of the headless desktop: each Show is recorded with the items as they stood,
// and answered with the next scripted choice of the desktop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/popup_menu.h"

namespace platform::headless {

class HeadlessPlatform;

struct MenuItemState {
  int id = 0;  // 0 for a separator
  std::string caption;
  bool enabled = true;
  bool checked = false;
  bool separator = false;
  friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

struct MenuShowRecord {
  Point position;
  std::vector<MenuItemState> items;
};

class HeadlessPopupMenu : public PopupMenu {
 public:
  explicit HeadlessPopupMenu(HeadlessPlatform& desktop) : desktop_(desktop) {}

  void AddItem(int id, const std::string& caption) override;
  void AddSeparator() override;
  void SetEnabled(int id, bool enabled) override;
  void SetChecked(int id, bool checked) override;
  std::optional<int> Show(int screenX, int screenY) override;

  const std::vector<MenuItemState>& Items() const { return items_; }

 private:
  MenuItemState* Find(int id);

  HeadlessPlatform& desktop_;
  std::vector<MenuItemState> items_;
};

}  // namespace platform::headless
