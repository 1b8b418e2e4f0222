#include "about/default_picture.h"

#include "gfx/draw.h"

namespace about {
namespace {

constexpr int kLargestSize = 72;
// A name too long to fit at any size stops shrinking here instead of reaching nothing.
constexpr int kSmallestSize = 2;
constexpr int kMaxTextWidth = 400;   // 80 % of the width
constexpr int kMaxTextHeight = 150;  // 60 % of the height
constexpr int kHeightRuleFloor = 12;

platform::FontSpec NameFont(int size) { return {"arial", size, false, false}; }

}  // namespace

int DefaultPictureFontSize(platform::TextRenderer& fonts, const std::string& productName) {
  int size = kLargestSize;
  // Size 2 is accepted without being measured, which ends the loop for a name of whatever length.
  // A name 150 pixels high at size 12 is still refused, but at size 10 only its width counts.
  while (size > kSmallestSize) {
    const platform::Size text = fonts.Measure(productName, NameFont(size));
    const bool tooWide = text.width >= kMaxTextWidth;
    const bool tooHigh = text.height >= kMaxTextHeight && size >= kHeightRuleFloor;
    if (!tooWide && !tooHigh) break;
    size -= 2;
  }
  return size;
}

gfx::Bitmap MakeDefaultPicture(platform::TextRenderer& fonts, const std::string& productName) {
  gfx::Bitmap picture(kDefaultPictureWidth, kDefaultPictureHeight, 0xFFFFFF);
  const platform::FontSpec font = NameFont(DefaultPictureFontSize(fonts, productName));
  // The search returns just the size, so the extent is measured again for centring. A text 300 by
  // 50 starts at (100, 100).
  const platform::Size text = fonts.Measure(productName, font);
  fonts.Draw(picture, (kDefaultPictureWidth - text.width) / 2,
             (kDefaultPictureHeight - text.height) / 2, productName, font, 0x000000);
  // Drawn after the name, so the frame stays whole where a wide name reaches the edge.
  gfx::OutlineRectangle(picture, {0, 0, kDefaultPictureWidth, kDefaultPictureHeight}, 0x000000);
  return picture;
}

}  // namespace about
