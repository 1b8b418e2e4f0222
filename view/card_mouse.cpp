// The card window's mouse: a press on a label runs its command; a left or middle press
// elsewhere starts dragging the window, which keeps at least 32 pixels of it on the screen; a
// right click opens the menu. Sprites hear of presses and releases in picture coordinates.
#include "view/card_view.h"
#include "view/guarded.h"

namespace view {

void CardView::CardMouseDown(platform::MouseButton button, int x, int y) {
  Guarded([&] {
    menuOpenedByPress_ = false;
    const int inset = FrameInset();
    if (links_->List().ClickAt(x - inset, y - inset) >= 0) return;
    animations_.PointerInput(1, x - inset, y - inset);
    if (button == platform::MouseButton::Right) {
      menuOpenedByPress_ = true;
      CardCommand(CardCommandId::MenuLabel);
      return;
    }
    pressX_ = x;
    pressY_ = y;
    mouseHeld_ = true;
    cardForm_->SetMouseCapture(true);
  });
}

void CardView::CardMouseMove(int x, int y) {
  Guarded([&] {
    const int inset = FrameInset();
    if (mouseHeld_) {
      const platform::Rect bounds = cardForm_->Bounds();
      general_.MoveKeepingVisible(x - pressX_ + bounds.left, y - pressY_ + bounds.top, bounds.Width(),
                                  bounds.Height(), cardForm_.get());
      return;
    }
    if (links_->List().UpdateHover(x - inset, y - inset)) Redraw(false);
    if (links_->List().HoverIndex() < 0) animations_.PointerInput(0, x - inset, y - inset);
  });
}

void CardView::CardMouseUp(platform::MouseButton button, int x, int y) {
  Guarded([&] {
    if (mouseHeld_) cardForm_->SetMouseCapture(false);
    mouseHeld_ = false;
    const int inset = FrameInset();
    animations_.PointerInput(0, x - inset, y - inset);
    if (button != platform::MouseButton::Right) return;
    // On the desktop the release of the click whose press opened the menu goes to the menu.
    if (menuOpenedByPress_) {
      menuOpenedByPress_ = false;
      return;
    }
    if (menuArmed_) ShowCardMenu();
  });
}

}  // namespace view
