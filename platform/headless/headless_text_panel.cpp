/*
 * Lays out and draws the message panel in software, measuring with the real font. LayOutText takes
 * border, scroll bar and margins off the bounds and wraps the text; RenderInto draws from that
 * layout and ShowsAllText measures against it, so the two agree on the lines. The layout is worked
 * out afresh for each call, so the setters have nothing to invalidate. The panel signs on with its
 * parent window and signs off when destroyed, unless the window went first.
 */
#include "platform/headless/headless_text_panel.h"

#include <algorithm>

#include "gfx/draw.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/text_wrap.h"

namespace platform::headless {
namespace {

// The classic desktop's look, in pixels and 0x00RRGGBB pixel values.
constexpr int kScrollBarWidth = 17;
constexpr int kTextMarginX = 2;
constexpr gfx::Pixel kBorder = 0x000000;
constexpr gfx::Pixel kTrough = 0xF0F0F0;
constexpr gfx::Pixel kButtonFace = 0xD4D0C8;
constexpr gfx::Pixel kButtonShadow = 0x808080;
constexpr gfx::Pixel kArrow = 0x000000;

void DrawArrowButton(gfx::Bitmap& image, const gfx::Rect& button, bool pointsUp) {
  gfx::FillRectangle(image, button, kButtonFace);
  gfx::OutlineRectangle(image, button, kButtonShadow);
  const int centreX = (button.left + button.right) / 2;
  // Two pixels off the middle roughly centres the four rows: a button from 0 to 17 has its middle
  // at 8, so an upward arrow fills rows 6 to 9.
  const int tipY = (button.top + button.bottom) / 2 + (pointsUp ? -2 : 2);
  for (int row = 0; row < 4; ++row) {
    const int y = pointsUp ? tipY + row : tipY - row;
    // The rows are 2 * row + 1 pixels wide: 1, 3, 5 and 7 from tip to base.
    gfx::FillRectangle(image, {centreX - row, y, centreX + row + 1, y + 1}, kArrow);
  }
}

void DrawScrollBar(gfx::Bitmap& image, const gfx::Rect& bar) {
  gfx::FillRectangle(image, bar, kTrough);
  // Below 34 pixels the buttons shrink so that they do not overlap: a bar 20 high gets two of 10.
  const int buttonHeight = std::min(kScrollBarWidth, bar.Height() / 2);
  DrawArrowButton(image, {bar.left, bar.top, bar.right, bar.top + buttonHeight}, true);
  DrawArrowButton(image, {bar.left, bar.bottom - buttonHeight, bar.right, bar.bottom}, false);
}

}  // namespace

HeadlessTextPanel::HeadlessTextPanel(HeadlessWindow& parent, TextRenderer& fonts) : parent_(&parent), fonts_(fonts) {
  parent.AttachPanel(this);
}

HeadlessTextPanel::~HeadlessTextPanel() {
  if (parent_) parent_->DetachPanel(this);
}

HeadlessTextPanel::TextLayout HeadlessTextPanel::LayOutText() const {
  TextLayout layout;
  layout.area = bounds_;
  if (border_) layout.area = {bounds_.left + 1, bounds_.top + 1, bounds_.right - 1, bounds_.bottom - 1};
  if (scrollBar_ && layout.area.Width() > 0) {
    // A panel narrower than the bar gives it the whole width: an area from 0 to 10 puts barLeft at
    // 0 and leaves no room for text.
    const int barLeft = std::max(layout.area.left, layout.area.right - kScrollBarWidth);
    layout.scrollBar = gfx::Rect{barLeft, layout.area.top, layout.area.right, layout.area.bottom};
    layout.area.right = barLeft;
  }
  layout.font = fonts_.DefaultFont();
  layout.font.bold = bold_;
  layout.lineHeight = fonts_.Measure("", layout.font).height;
  if (layout.area.Empty()) return layout;
  CharAdvances advances;
  for (int c = 0; c < 256; ++c) {
    advances[c] = fonts_.Measure(std::string(1, static_cast<char>(c)), layout.font).width;
  }
  // The margin is taken off both sides, so an area 100 wide wraps at 96.
  layout.lines = WrapText(text_, layout.area.Width() - 2 * kTextMarginX, advances);
  return layout;
}

bool HeadlessTextPanel::ShowsAllText() const {
  const TextLayout layout = LayOutText();
  if (layout.lines.empty()) return true;
  if (layout.area.Empty() || layout.lineHeight <= 0) return false;
  // The product is taken in 64 bits so that a very long text cannot overflow int.
  return static_cast<int64_t>(layout.lines.size()) * layout.lineHeight <= layout.area.Height();
}

void HeadlessTextPanel::RenderInto(gfx::Bitmap& clientImage) const {
  if (!visible_ || bounds_.Empty()) return;
  gfx::FillRectangle(clientImage, bounds_, gfx::PixelFromColour(background_));
  if (border_) gfx::OutlineRectangle(clientImage, bounds_, kBorder);
  const TextLayout layout = LayOutText();
  if (layout.scrollBar) DrawScrollBar(clientImage, *layout.scrollBar);
  if (layout.area.Empty()) return;
  int y = layout.area.top;
  for (const std::string& line : layout.lines) {
    // A line that starts above the bottom edge is still drawn even if it does not fit whole.
    if (y >= layout.area.bottom || layout.lineHeight <= 0) break;
    fonts_.Draw(clientImage, layout.area.left + kTextMarginX, y, line, layout.font, textColour_, layout.area);
    y += layout.lineHeight;
  }
}

}  // namespace platform::headless
