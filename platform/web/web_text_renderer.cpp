/*
 * Draws text in two steps: the host supplies sizes and a coverage byte for each pixel, and the
 * code here mixes the text colour into the bitmap by that coverage. Draw measures first, cuts the
 * text box down to what is visible, and asks for coverage of that part alone. Both calls to the
 * host use the same UTF-8 text and pixel size, so the measured box fits what is drawn.
 */
#include "platform/web/web_text_renderer.h"

#include <algorithm>

#include "base/windows_1252.h"

#include "platform/web/host.h"

namespace platform::web {
namespace {

// Points at 96 pixels per inch.
int32_t PixelSize(const FontSpec& font) { return (font.size * 96 + 36) / 72; }

// Alpha 255 gives over, 0 gives under, and the 127 rounds to nearest: over 200, under 100, alpha
// 128 gives 38427 / 255 = 150.
uint8_t Blend(uint32_t over, uint32_t under, uint32_t alpha) {
  return static_cast<uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

}  // namespace

Size WebTextRenderer::Measure(const std::string& text, const FontSpec& font) {
  int32_t size[2] = {0, 0};
  const std::string shown = base::Windows1252ToUtf8(text);
  // PixelSize rounds to the nearest pixel: 8 points are 804 / 72, so 11.
  host_text_measure(shown.data(), static_cast<int32_t>(shown.size()), font.name.c_str(), PixelSize(font),
                    font.bold, size);
  return {size[0], size[1]};
}

void WebTextRenderer::Draw(gfx::Bitmap& target, int x, int y, const std::string& text, const FontSpec& font,
                           gfx::Colour colour, const std::optional<Rect>& clip) {
  const Size size = Measure(text, font);
  if (size.width <= 0 || size.height <= 0 || text.empty()) return;
  Rect area{0, 0, target.Width(), target.Height()};
  // The clip can only shrink the area, never reach past the bitmap, which keeps the row and column
  // indexes below in range.
  if (clip) {
    area = {std::max(area.left, clip->left), std::max(area.top, clip->top), std::min(area.right, clip->right),
            std::min(area.bottom, clip->bottom)};
  }
  const int left = std::max(x, area.left), right = std::min(x + size.width, area.right);
  const int top = std::max(y, area.top), bottom = std::min(y + size.height, area.bottom);
  if (left >= right || top >= bottom) return;
  // Only the part inside the clip is rasterised: a line far wider than the card (a long link)
  // would need a canvas larger than the browser allows.
  const int width = right - left, height = bottom - top;
  // Cleared for each draw, since the buffer still holds the previous text's coverage.
  coverage_.assign(static_cast<size_t>(width) * height, 0);
  const std::string shown = base::Windows1252ToUtf8(text);
  // left - x and top - y say where the visible part starts within the text: with x = -30 and a
  // target starting at 0, the first 30 pixel columns are skipped.
  host_text_alpha(shown.data(), static_cast<int32_t>(shown.size()), font.name.c_str(), PixelSize(font), font.bold,
                  font.underline, left - x, top - y, coverage_.data(), width, height);
  const gfx::Pixel pixel = gfx::PixelFromColour(colour);
  for (int row = top; row < bottom; ++row) {
    gfx::Pixel* line = target.Row(row);
    const uint8_t* alpha = coverage_.data() + static_cast<size_t>(row - top) * width;
    for (int column = left; column < right; ++column) {
      const uint32_t a = alpha[column - left];
      if (a == 0) continue;
      const gfx::Pixel under = line[column];
      line[column] = (Blend(pixel >> 16 & 0xFF, under >> 16 & 0xFF, a) << 16) |
                     (Blend(pixel >> 8 & 0xFF, under >> 8 & 0xFF, a) << 8) | Blend(pixel & 0xFF, under & 0xFF, a);
    }
  }
}

}  // namespace platform::web
