// The card's popup menu: Play, Stop, Full Screen, Windowise, About..., Send To Desktop...,
// Send To Start Button..., Exit, with separators between the groups. Captions are translated
// when the menu is built; item states are worked out afresh each time it opens.
#pragma once

#include <memory>
#include <optional>

#include "platform/platform.h"
#include "view/card_command.h"

namespace view {

// What the item states follow.
struct CardMenuState {
  bool hasSound = false;
  bool playing = false;
  bool fullScreen = false;
};

class CardMenu {
 public:
  CardMenu(platform::Platform& platform, platform::Window& owner);

  // Brings the items up to date and shows the menu at a screen position; the chosen command,
  // or nothing when the viewer dismissed it.
  std::optional<CardCommandId> Show(const CardMenuState& state, platform::Point at);

 private:
  void SetItem(CardCommandId item, bool enabled, bool checked = false);

  platform::Platform& platform_;
  std::unique_ptr<platform::PopupMenu> menu_;
};

}  // namespace view
