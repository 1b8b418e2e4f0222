/*
 * Keeps the items in the order they were added and answers Show from the desktop's scripted
 * choices, without drawing or waiting.
 */
#include "platform/headless/headless_popup_menu.h"

#include "platform/headless/headless_platform.h"

namespace platform::headless {

void HeadlessPopupMenu::AddItem(int id, const std::string& caption) {
  items_.push_back(MenuItemState{id, caption, true, false, false});
}

void HeadlessPopupMenu::AddSeparator() { items_.push_back(MenuItemState{0, "-", true, false, true}); }

MenuItemState* HeadlessPopupMenu::Find(int id) {
  for (MenuItemState& item : items_) {
    // Separators also carry id 0, so they are passed over to keep them from matching. Of items
    // with the same id, the first is found.
    if (!item.separator && item.id == id) return &item;
  }
  return nullptr;
}

void HeadlessPopupMenu::SetEnabled(int id, bool enabled) {
  if (MenuItemState* item = Find(id)) item->enabled = enabled;
}

void HeadlessPopupMenu::SetChecked(int id, bool checked) {
  if (MenuItemState* item = Find(id)) item->checked = checked;
}

std::optional<int> HeadlessPopupMenu::Show(int screenX, int screenY) {
  // The choice is used up here even if the item proves to be greyed.
  std::optional<int> choice = desktop_.RecordMenuShow({{screenX, screenY}, items_});
  if (!choice) return std::nullopt;
  // A greyed item or one that is not there cannot be picked; the menu just closes.
  const MenuItemState* item = Find(*choice);
  if (!item || !item->enabled) return std::nullopt;
  return choice;
}

}  // namespace platform::headless
