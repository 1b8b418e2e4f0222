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
  const int tipY = (button.top + button.bottom) / 2 + (pointsUp ? -2 : 2);
  for (int row = 0; row < 4; ++row) {
    const int y = pointsUp ? tipY + row : tipY - row;
    gfx::FillRectangle(image, {centreX - row, y, centreX + row + 1, y + 1}, kArrow);
  }
}

void DrawScrollBar(gfx::Bitmap& image, const gfx::Rect& bar) {
  gfx::FillRectangle(image, bar, kTrough);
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

void HeadlessTextPanel::RenderInto(gfx::Bitmap& clientImage) const {
  if (!visible_ || bounds_.Empty()) return;
  gfx::FillRectangle(clientImage, bounds_, gfx::PixelFromColour(background_));
  gfx::Rect inner = bounds_;
  if (border_) {
    gfx::OutlineRectangle(clientImage, bounds_, kBorder);
    inner = {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
  }
  if (scrollBar_ && inner.Width() > 0) {
    const int barLeft = std::max(inner.left, inner.right - kScrollBarWidth);
    DrawScrollBar(clientImage, {barLeft, inner.top, inner.right, inner.bottom});
    inner.right = barLeft;
  }
  if (inner.Empty()) return;

  FontSpec font = fonts_.DefaultFont();
  font.bold = bold_;
  const int lineHeight = fonts_.Measure("", font).height;
  CharAdvances advances;
  for (int c = 0; c < 256; ++c) advances[c] = fonts_.Measure(std::string(1, static_cast<char>(c)), font).width;
  int y = inner.top;
  for (const std::string& line : WrapText(text_, inner.Width() - 2 * kTextMarginX, advances)) {
    if (y >= inner.bottom || lineHeight <= 0) break;
    fonts_.Draw(clientImage, inner.left + kTextMarginX, y, line, font, textColour_, inner);
    y += lineHeight;
  }
}

}  // namespace platform::headless
