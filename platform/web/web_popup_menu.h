// The card's menu as a page element with the menu roles, shown by the host script; the engine
// waits for the choice as it would in the system's menu loop.
#pragma once

#include <vector>

#include "platform/popup_menu.h"

namespace platform::web {

class WebPlatform;

class WebPopupMenu : public PopupMenu {
 public:
  explicit WebPopupMenu(WebPlatform& desktop) : desktop_(desktop) {}

  void AddItem(int id, const std::string& caption) override;
  void AddSeparator() override;
  void SetEnabled(int id, bool enabled) override;
  void SetChecked(int id, bool checked) override;
  std::optional<int> Show(int screenX, int screenY) override;

 private:
  struct Item {
    int id = 0;  // 0 for a separator
    std::string caption;
    bool enabled = true;
    bool checked = false;
  };
  Item* Find(int id);

  WebPlatform& desktop_;
  std::vector<Item> items_;
};

}  // namespace platform::web
