// tlink: a clickable text label painted over the card picture. It is not a window: its owner
// paints it into a bitmap and tests the mouse against its rectangle (picture coordinates).
#pragma once

#include <functional>
#include <string>

#include "gfx/bitmap.h"
#include "platform/text_renderer.h"
#include "platform/window.h"

namespace view {

class tlinks;

class tlink {
 public:
  using ClickHandler = std::function<void(tlink& sender)>;

  // Made by tlinks::AddLink; owner may be null.
  tlink(platform::TextRenderer& fonts, tlinks* owner);
  tlink(const tlink&) = delete;
  tlink& operator=(const tlink&) = delete;

  tlinks* Owner() const { return owner_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left) { left_ = left; }
  void SetTop(int top) { top_ = top; }
  // Overrides the fitted width, which cuts the text (and the hit area) short.
  void SetWidth(int width) { width_ = width; }

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }

  const platform::FontSpec& Font() const { return font_; }
  void SetFont(const platform::FontSpec& font);
  // The colour does not change the text's extent, so it does not refit the label.
  gfx::Colour FontColour() const { return fontColour_; }
  void SetFontColour(gfx::Colour colour) { fontColour_ = colour; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  platform::CursorShape Cursor() const { return cursor_; }
  void SetCursor(platform::CursorShape cursor) { cursor_ = cursor; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint) { hint_ = hint; }

  void SetOnClick(ClickHandler handler) { onClick_ = std::move(handler); }
  void Click();

  // Size = the text's extent plus 4 each way; true when that changed the size.
  bool FitToText();
  // Both ends inclusive: the hit area is one pixel wider and taller than the painted one.
  bool Contains(int x, int y) const;
  // Underlined text in the font colour with its corner at (x + 2, y + 2); hovered, a block of
  // the font colour with the text in its contrast colour.
  void PaintLabel(int x, int y, bool hovered, gfx::Bitmap& canvas) const;

 private:
  platform::TextRenderer& fonts_;
  tlinks* owner_;
  bool autoSize_ = true;
  int height_ = 0;
  int width_ = 0;
  int left_ = 0;
  int top_ = 0;
  std::string text_ = "TSimpleLabel";
  platform::CursorShape cursor_ = platform::CursorShape::Hand;
  platform::FontSpec font_;
  gfx::Colour fontColour_ = 0;
  bool visible_ = false;
  ClickHandler onClick_;
  std::string hint_;
};

}  // namespace view
