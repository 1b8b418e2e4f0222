/*
 * Computes the window's size from the picture, and the message panel's place from the window.
 */
#include "view/card_geometry.h"

namespace view {

platform::Size CardWindowSize(platform::Size picture, int inset, bool messageVisible, int panelHeight) {
  return {picture.width + 2 * inset,
          picture.height + 2 * inset + (messageVisible ? panelHeight : 0)};
}

gfx::Rect MessagePanelBounds(platform::Size client, int inset, int panelHeight) {
  // Height 400, inset 10 and panel 80 give rows 310 to 390.
  const int top = client.height - inset - panelHeight;
  return {inset, top, client.width - inset, top + panelHeight};
}

}  // namespace view
