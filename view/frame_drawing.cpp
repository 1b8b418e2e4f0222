#include "view/frame_drawing.h"

#include <algorithm>
#include <utility>

#include "view/colour_ops.h"

namespace view {
namespace {

class RingList {
 public:
  void Set(size_t offset, gfx::Colour colour) {
    if (offset >= colours_.size()) colours_.resize(offset + 1);
    colours_[offset] = colour;
  }
  // Rings k = 0 ... count (inclusive) from offset on, running from start at k = 0 to end at
  // k = count.
  void Gradient(size_t offset, int count, gfx::Colour end, gfx::Colour start) {
    for (int k = 0; k <= count; ++k) {
      Set(offset + k, BlendColours(count == 0 ? 0 : k * 100 / count, end, start));
    }
  }
  std::vector<gfx::Colour> Take() { return std::move(colours_); }

 private:
  std::vector<gfx::Colour> colours_;
};

}  // namespace

std::vector<gfx::Colour> FrameRingColours(const document::FrameSettings& frame,
                                          const document::FrameBandTable& bands) {
  RingList rings;
  const int size = frame.size;
  if (size >= 1) {
    gfx::Colour base = static_cast<gfx::Colour>(frame.color);
    gfx::Colour shade = ScaleColour(base, frame.shade);
    if (frame.swapColor) std::swap(base, shade);
    const int ridge = Clamp(frame.split * size / 100, 0, size - 1);
    rings.Gradient(0, ridge, base, shade);
    rings.Gradient(ridge, size - 1 - ridge, shade, base);
  }
  size_t offset = size;
  for (const document::TFrameBand& band : bands.Bands()) {
    if (band.Width == 0) continue;
    rings.Gradient(offset, band.Width, static_cast<gfx::Colour>(band.InnerColor),
                   static_cast<gfx::Colour>(band.OuterColor));
    offset += band.Width;
  }
  return rings.Take();
}

// Ring d is the outline of the rectangle (d, d) - (W - d, H - d), which is exactly the set of
// pixels whose distance to the nearest edge is d. Rows are therefore filled directly: the ring
// colours outwards-in on the left, mirrored on the right, and the row's own ring in between.
void DrawFrame(gfx::Bitmap& canvas, const document::FrameSettings& frame,
               const document::FrameBandTable& bands) {
  const std::vector<gfx::Colour> colours = FrameRingColours(frame, bands);
  if (colours.empty() || canvas.Empty()) return;
  std::vector<gfx::Pixel> strip(colours.size());
  std::transform(colours.begin(), colours.end(), strip.begin(), gfx::PixelFromColour);

  const int width = canvas.Width();
  const int height = canvas.Height();
  const int rings = static_cast<int>(std::min<size_t>(strip.size(), std::max(width, height)));
  for (int y = 0; y < height; ++y) {
    const int rowRing = std::min(y, height - 1 - y);
    gfx::Pixel* row = canvas.Row(y);
    const int left = std::min({rowRing, rings, (width + 1) / 2});
    std::copy_n(strip.begin(), left, row);
    const int right = std::min({rowRing, rings, width / 2});
    std::reverse_copy(strip.begin(), strip.begin() + right, row + width - right);
    if (rowRing < rings && rowRing < width - rowRing) {
      std::fill(row + rowRing, row + width - rowRing, strip[rowRing]);
    }
  }
}

}  // namespace view
