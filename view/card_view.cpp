/*
 * Builds the card's two windows and composes what they show. Redraw drives the drawing: it sizes
 * the buffers, puts the picture back where something was drawn over it, lets the animation group
 * draw its sprites, paints the labels on top and presents the result. The full form goes on
 * through ComposeFrame, which adds the rings and fits the window to the buffer. The lists of
 * sprite and label areas carry over from one redraw to the next, so they must always describe what
 * is on the picture layer now. Most operations run inside Guarded, so a standard exception ends
 * the step, not the program.
 */
#include "view/card_view.h"

#include <algorithm>
#include <new>

#include "gfx/draw.h"
#include "view/card_geometry.h"
#include "view/frame_drawing.h"
#include "view/guarded.h"

namespace view {
namespace {

platform::WindowStyle CardFormStyle() {
  platform::WindowStyle style;
  style.kind = platform::WindowKind::Borderless;
  style.mainWindow = true;
  return style;
}

platform::WindowStyle BackdropStyle() {
  platform::WindowStyle style;
  style.kind = platform::WindowKind::Borderless;
  style.background = 0x000000;
  return style;
}

bool HasSize(const gfx::Bitmap& bitmap, platform::Size size) {
  return bitmap.Width() == size.width && bitmap.Height() == size.height;
}

}  // namespace

CardView::CardView(platform::Platform& platform, document::CardDocument& card,
                   animation::TSAG& animations, CardActions& actions)
    : platform_(platform), card_(card), animations_(animations), actions_(actions), general_(platform) {
  cardForm_ = platform_.MakeWindow(CardFormStyle());
  cardForm_->SetCursorShape(platform::CursorShape::CardCursor);
  backdropForm_ = platform_.MakeWindow(BackdropStyle());
  message_ = std::make_unique<MessagePanel>(platform_, *cardForm_);
  // The handler looks links_ up when a click arrives, not while CardLinks is still being built. It
  // tells the two labels apart by address.
  links_ = std::make_unique<CardLinks>(platform_.Fonts(), [this](tlink& sender) {
    CardCommand(&sender == &links_->WebLabel() ? CardCommandId::WebLabel : CardCommandId::MenuLabel);
  });
  menu_ = std::make_unique<CardMenu>(platform_, *cardForm_);

  platform::WindowHandlers handlers;
  handlers.mouseDown = [this](platform::MouseButton button, int x, int y) { CardMouseDown(button, x, y); };
  handlers.mouseMove = [this](int x, int y) { CardMouseMove(x, y); };
  handlers.mouseUp = [this](platform::MouseButton button, int x, int y) { CardMouseUp(button, x, y); };
  handlers.paint = [this] { PaintWindow(); };
  handlers.keyDown = [this](int key) { CardKeyDown(key); };
  handlers.menuKey = [this] { CardMenuKey(); };
  handlers.close = [this] { Guarded([this] { actions_.StopSound(); }); };

  animations_.SetOnChange([this](animation::TSAG&) { AnimationFrameChanged(); });
  animations_.SetCanvas(&pictureLayer_);
  // The group takes the view's handlers and returns the set to install, so the window gets its
  // handlers from HookWindow and not directly.
  cardForm_->Handlers() = animations_.HookWindow(std::move(handlers));
}

// The areas are noted after painting because the full form may move the labels or cut the link. A
// hidden label leaves no area, so nothing is restored or compared for it.
void CardView::PaintLinks(bool full) {
  links_->PaintLinks(full, card_.pLink(), static_cast<gfx::Colour>(card_.pLinkColor()), pictureLayer_);
  paintedLabels_ = LabelsLookNow();
  labelAreas_.clear();
  for (const tlink* label : {&links_->WebLabel(), &links_->MenuLabel()}) {
    if (label->Visible()) NoteArea(labelAreas_, label->Left(), label->Top(), label->Width(), label->Height());
  }
}

// The sums are made in 64 bits so that left + width cannot overflow before clamping. On a layer
// 200 wide, a box at left -10 with width 30 becomes 0 to 20; one at left 250 becomes 200 to 200,
// is empty and is dropped.
void CardView::NoteArea(std::vector<gfx::Rect>& areas, int64_t left, int64_t top, int64_t width,
                        int64_t height) const {
  const gfx::Rect area{static_cast<int>(std::clamp<int64_t>(left, 0, pictureLayer_.Width())),
                       static_cast<int>(std::clamp<int64_t>(top, 0, pictureLayer_.Height())),
                       static_cast<int>(std::clamp<int64_t>(left + width, 0, pictureLayer_.Width())),
                       static_cast<int>(std::clamp<int64_t>(top + height, 0, pictureLayer_.Height()))};
  if (!area.Empty()) areas.push_back(area);
}

void CardView::NoteAreas(std::vector<gfx::Rect>& areas, const std::vector<gfx::Rect>& more) {
  // A sprite that stays where it is would be compared with the screen twice.
  for (const gfx::Rect& area : more) {
    if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
  }
}

void CardView::SpriteAreas(std::vector<gfx::Rect>& areas) const {
  areas.clear();
  for (int32_t i = 0; i <= animations_.EffectHigh(); ++i) {
    const animation::TEffectRecord& effect = animations_.Effect(i);
    // The index is checked here because the strip is dereferenced below.
    if (!effect.Active || effect.StripIndex < 0 || effect.StripIndex >= animation::TSAG::kMaxStrips) continue;
    // Where the group will draw it: pulled inside the layer, in its box of one strip frame.
    int32_t x = effect.X, y = effect.Y;
    animations_.KeepInside(i, x, y);
    const animation::TSAN& strip = *animations_.Strip(effect.StripIndex);
    NoteArea(areas, x, y, strip.pW(), strip.FrameHeight());
  }
}

CardView::LabelsLook CardView::LabelsLookNow() const {
  return {card_.pLink(), card_.pLinkColor(), links_->List().HoverIndex()};
}

bool CardView::LabelsLookChanged() const {
  return paintedLabels_.link != card_.pLink() || paintedLabels_.colour != card_.pLinkColor() ||
         paintedLabels_.hover != links_->List().HoverIndex();
}

// Both sprite lists count: restoring the picture under a sprite's old place wipes the label pixels
// there, and drawing it at its new place covers them.
bool CardView::LabelsTouched(const std::vector<gfx::Rect>& spritesNow) const {
  if (LabelsLookChanged()) return true;
  for (const gfx::Rect& label : labelAreas_) {
    for (const std::vector<gfx::Rect>* sprites : {&spriteAreas_, &spritesNow}) {
      for (const gfx::Rect& sprite : *sprites) {
        if (!label.Intersect(sprite).Empty()) return true;
      }
    }
  }
  return false;
}

// Works from the areas of the previous redraw, so it must run before Redraw swaps in the new
// sprite list and before PaintLinks rebuilds the label list.
void CardView::RestorePicture(bool whole, bool labelsToo) {
  const gfx::Bitmap& picture = card_.Picture().Image();
  if (whole) {
    gfx::DrawBitmap(pictureLayer_, 0, 0, picture);
    return;
  }
  for (const gfx::Rect& area : spriteAreas_) gfx::CopyRectangle(pictureLayer_, area.left, area.top, picture, area);
  if (!labelsToo) return;
  for (const gfx::Rect& area : labelAreas_) gfx::CopyRectangle(pictureLayer_, area.left, area.top, picture, area);
}

bool CardView::ResizeBuffers(platform::Size frame, platform::Size layer) {
  // A card too large for the player is refused before anything changes.
  if (!CardWindowSizeAllowed(frame)) throw std::bad_alloc();
  const bool frameChanges = !HasSize(frameBuffer_, frame);
  const bool layerChanges = !HasSize(pictureLayer_, layer);
  // Both new bitmaps are allocated before either is swapped in, so a failed second allocation
  // leaves the old pair in use.
  gfx::Bitmap newFrame, newLayer;
  if (frameChanges) newFrame.Resize(frame.width, frame.height);
  if (layerChanges) newLayer.Resize(layer.width, layer.height);
  if (frameChanges) frameBuffer_.Swap(newFrame);
  if (layerChanges) pictureLayer_.Swap(newLayer);
  return layerChanges;
}

void CardView::Redraw(bool full) {
  Guarded([&] {
    const int inset = FrameInset();
    bool drawn = false;
    if (!full) {
      if (card_.FrameDirty()) {
        ComposeFrame(false);
        drawn = true;
      }
      if (card_.LinksDirty()) {
        PaintLinks(false);
        cardForm_->Present(pictureLayer_, inset, inset);
        drawn = true;
      }
    }
    // Cleared on the full path too, since that draws the frame and labels anyway.
    card_.ClearRedrawFlags();
    if (drawn) return;

    const gfx::Bitmap& picture = card_.Picture().Image();
    const platform::Size window = CardWindowSize({picture.Width(), picture.Height()}, inset,
                                                 card_.pMessageVisible(), message_->Height());
    // An empty picture without an inset would give a window of size 0; the frame buffer is then
    // still 1 by 1.
    const bool resized = ResizeBuffers({std::max(window.width, 1), std::max(window.height, 1)},
                                       {picture.Width(), picture.Height()});
    // Sprites move every frame; the labels, whose text costs most to draw, are painted again
    // only when they change or a sprite was or is over them.
    const bool whole = full || resized;
    SpriteAreas(spritesNow_);
    const bool labelsAgain = whole || LabelsTouched(spritesNow_);
    // Outside what sprites and labels covered before and cover now, the layer stays as it was.
    redrawn_.clear();
    // Old and new places are both presented. A sprite moving from columns 10-40 to 15-45 needs the
    // first rectangle to erase its trail and the second to show it.
    NoteAreas(redrawn_, spriteAreas_);
    // Noted before PaintLinks clears the list, so that a link that got shorter also disappears
    // from the window where it used to reach.
    if (labelsAgain) NoteAreas(redrawn_, labelAreas_);
    RestorePicture(whole, labelsAgain);
    animations_.DrawAll();
    // Swapping keeps the storage of both vectors; spritesNow_ is left with the old areas and is
    // cleared at the next use.
    spriteAreas_.swap(spritesNow_);
    NoteAreas(redrawn_, spriteAreas_);
    if (labelsAgain) {
      PaintLinks(true);
      NoteAreas(redrawn_, labelAreas_);
    }
    if (!full) {
      if (whole) {
        cardForm_->Present(pictureLayer_, inset, inset);
      } else {
        cardForm_->PresentParts(pictureLayer_, inset, inset, redrawn_);
      }
      // The frame buffer's copy of the picture is now out of date; PaintWindow copies the layer in
      // again before it presents.
      return;
    }
    ComposeFrame(true);
    cardForm_->Present(frameBuffer_, 0, 0);
  });
}

void CardView::ComposeFrame(bool full) {
  Guarded([&] {
    DrawFrame(frameBuffer_, card_.Frame(), card_.Bands());
    if (!full) {
      PaintWindow();
      return;
    }
    const int inset = FrameInset();
    gfx::DrawBitmap(frameBuffer_, inset, inset, pictureLayer_);
    message_->ShowMessage(card_);
    message_->SetBorder(card_.pMessageBorder());
    const platform::Rect bounds = cardForm_->Bounds();
    // With the size unchanged, the panel is not placed again and no messages are processed.
    if (frameBuffer_.Width() == bounds.Width() && frameBuffer_.Height() == bounds.Height()) return;
    // The top left corner stays put and the window grows or shrinks to the right and down. The
    // panel is placed afterwards because it needs the new client size.
    cardForm_->SetBounds({bounds.left, bounds.top, bounds.left + frameBuffer_.Width(),
                          bounds.top + frameBuffer_.Height()});
    message_->Place(cardForm_->ClientSize(), inset, card_.pMessageVisible());
    // Handlers such as paint can run in here, so the buffers and the panel have to be finished by
    // this point.
    platform_.ProcessMessages();
  });
}

void CardView::PaintWindow() {
  Guarded([&] {
    const int inset = FrameInset();
    gfx::DrawBitmap(frameBuffer_, inset, inset, pictureLayer_);
    cardForm_->Present(frameBuffer_, 0, 0);
  });
}

// A skipped frame leaves the area lists alone, so the next redraw still erases the sprites where
// they were last drawn.
void CardView::AnimationFrameChanged() {
  if (mouseHeld_) return;
  if (!animations_.Stopped()) Redraw(false);
}

void CardView::ShowCardWindow(bool visible) {
  Guarded([&] {
    const bool fullScreen = card_.FullScreen();
    // The backdrop covers the monitor that holds the card. The card keeps its place on the
    // screen, which inside the backdrop counts from the monitor's corner.
    const platform::Rect monitor = platform_.MonitorBounds(*cardForm_);
    backdropForm_->SetBounds(monitor);
    backdropForm_->SetVisible(visible && fullScreen);
    platform::Window* const parent = fullScreen ? backdropForm_.get() : nullptr;
    // Shifting only when the parent changes keeps repeated calls from moving the card. With the
    // monitor's left at 1920, a card at 2000 goes to 80 inside the backdrop, and leaving full
    // screen adds the 1920 back.
    if (cardForm_->Parent() != parent) {
      const int shift = parent ? -1 : 1;
      // Read before SetParent, while the numbers still count from the old parent.
      const platform::Rect bounds = cardForm_->Bounds();
      cardForm_->SetParent(parent);
      cardForm_->SetBounds(bounds.Moved(shift * monitor.left, shift * monitor.top));
    }
    cardForm_->SetVisible(visible);
    if (visible) platform_.ProcessMessages();
  });
}

void CardView::NameCardWindow(const std::string& fileName) {
  Guarded([&] {
    const std::string& message = card_.MessageText();
    // Without a line break the whole message is taken. A message that starts with a break gives an
    // empty line, which counts as blank and yields the file name.
    const std::string line = message.substr(0, message.find_first_of("\r\n"));
    const bool blank = std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
    cardForm_->SetCaption(blank ? fileName : line);
  });
}

void CardView::CentreCardWindow() { general_.CentreOnScreen(cardForm_.get()); }

// Only the parents are undone; unlike ShowCardWindow, this does not convert the card's position.
void CardView::TakeOutOfParents() {
  Guarded([&] {
    cardForm_->SetParent(nullptr);
    backdropForm_->SetParent(nullptr);
  });
}

void CardView::SetBusyCursor(bool on) {
  platform_.SetScreenCursor(on ? platform::ScreenCursor::Wait : platform::ScreenCursor::Default);
}

}  // namespace view
