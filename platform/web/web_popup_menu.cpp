#include "platform/web/web_popup_menu.h"

#include "base/windows_1252.h"
#include "platform/web/host.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// The caption as the page shows it: a page menu has no keyboard accelerators, so their marks go
// ("&&" stands for one "&").
std::string ShownCaption(const std::string& caption) {
  std::string shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && ++i == caption.size()) break;
    shown += caption[i];
  }
  return base::Windows1252ToUtf8(shown);
}

}  // namespace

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
    const std::string caption = ShownCaption(item.caption);
    host_menu_item(item.id, flags, caption.data(), static_cast<int32_t>(caption.size()));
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
