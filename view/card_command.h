// Who asked for a command: one of the popup menu's items or one of the card's two labels.
// The menu items' ids are these values.
#pragma once

namespace view {

enum class CardCommandId : int {
  None = 0,
  Play = 1,
  Stop,
  FullScreen,
  Windowise,
  About,
  SendToDesktop,
  SendToStartButton,
  Exit,
  WebLabel,
  MenuLabel,
};

}  // namespace view
