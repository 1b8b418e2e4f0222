/*
 * Keeps a label's box in step with its text and font, and uses that box for both hit testing and
 * painting. Changing either one refits the box while autosize is on.
 */
#include "view/link_label.h"

#include <cstdint>

#include "gfx/draw.h"
#include "view/colour_ops.h"

namespace view {

tlink::tlink(platform::TextRenderer& fonts, tlinks* owner)
    : fonts_(fonts), owner_(owner), font_(fonts.DefaultFont()) {
  FitToText();
}

void tlink::SetText(const std::string& text) {
  // Setting the same text again returns early, so a width cut by SetWidth survives.
  if (text == text_) return;
  text_ = text;
  if (autoSize_) FitToText();
}

void tlink::SetFont(const platform::FontSpec& font) {
  if (font == font_) return;
  font_ = font;
  if (autoSize_) FitToText();
}

void tlink::Click() {
  if (onClick_) onClick_(*this);
}

bool tlink::FitToText() {
  // Members are assigned only after Measure succeeds, so a failure keeps the old size and reports
  // no change.
  try {
    const platform::Size extent = fonts_.Measure(text_, font_);
    const int width = extent.width + 4;
    const int height = extent.height + 4;
    const bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    return changed;
  } catch (...) {
    return false;
  }
}

bool tlink::Contains(int x, int y) const {
  // Widening keeps left + width from overflowing. With left 10 and width 50, x from 10 to 60 hits.
  return left_ <= x && int64_t{x} <= int64_t{left_} + width_ && top_ <= y &&
         int64_t{y} <= int64_t{top_} + height_;
}

void tlink::PaintLabel(int x, int y, bool hovered, gfx::Bitmap& canvas) const {
  try {
    gfx::Colour textColour = fontColour_;
    if (hovered) {
      textColour = ContrastColour(fontColour_);
      gfx::FillRectangle(canvas, {x, y, x + width_, y + height_},
                         gfx::PixelFromColour(fontColour_));
    }
    fonts_.Draw(canvas, x + 2, y + 2, text_, font_, textColour,
                gfx::Rect{x, y, x + width_ - 2, y + height_ - 2});
  } catch (...) {
    // A label that cannot be drawn is left out; the rest of the picture stands.
  }
}

}  // namespace view
