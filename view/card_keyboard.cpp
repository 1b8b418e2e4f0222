// The card window's keys: Esc leaves full screen, F11 switches between full screen and the
// window, and the menu key (or Shift+F10) opens the menu at the card's top left corner.
#include "view/card_view.h"
#include "view/guarded.h"

namespace view {

void CardView::CardKeyDown(int key) {
  if (key == platform::kKeyEscape && card_.FullScreen()) {
    CardCommand(CardCommandId::Windowise);
  } else if (key == platform::kKeyF11) {
    CardCommand(card_.FullScreen() ? CardCommandId::Windowise : CardCommandId::FullScreen);
  }
}

void CardView::CardMenuKey() {
  if (!menuArmed_) return;
  Guarded([&] {
    // The card window's place is in its parent's coordinates while it lies in the backdrop.
    platform::Point at{FrameInset(), FrameInset()};
    for (const platform::Window* window = cardForm_.get(); window; window = window->Parent()) {
      const platform::Rect bounds = window->Bounds();
      at.x += bounds.left;
      at.y += bounds.top;
    }
    ShowCardMenu(at);
  });
}

}  // namespace view
