#include "platform/web/web_popup_menu.h"

#include "platform/web/host.h"
#include "platform/web/web_platform.h"

namespace platform::web {

void WebPopupMenu::AddItem(int id, const std::string& caption) { items_.push_back({id, caption}); }

void WebPopupMenu::AddSeparator() { items_.push_back({}); }

WebPopupMenu::Item* WebPopupMenu::Find(int id) {
  for (Item& item : items_) {
    if (item.id == id && id != 0) return &item;
  }
  return nullptr;
}

void WebPopupMenu::SetEnabled(int id, bool enabled) {
  if (Item* item = Find(id)) item->enabled = enabled;
}

void WebPopupMenu::SetChecked(int id, bool checked) {
  if (Item* item = Find(id)) item->checked = checked;
}

std::optional<int> WebPopupMenu::Show(int screenX, int screenY) {
  host_menu_begin();
  for (const Item& item : items_) {
    const int flags = item.id == 0 ? 4 : (item.enabled ? 1 : 0) | (item.checked ? 2 : 0);
    host_menu_item(item.id, flags, item.caption.data(), static_cast<int32_t>(item.caption.size()));
  }
  desktop_.TakeMenuChoice();
  host_menu_show(screenX, screenY);
  std::optional<int> choice;
  desktop_.WaitUntil([&] {
    choice = desktop_.TakeMenuChoice();
    return choice.has_value();
  });
  // 0 stands for a dismissed menu; a disabled item is never chosen.
  if (*choice == 0) return std::nullopt;
  const Item* item = Find(*choice);
  if (!item || !item->enabled) return std::nullopt;
  return *choice;
}

}  // namespace platform::web
