/*
 * Finds the non-key runs of a frame once, then draws from them as often as needed. The constructor
 * scans row by row into one flat span list, with an index of where each row begins. Draw clips the
 * wanted columns to the target first, then cuts each run to that range and copies it. The spans
 * hold positions and no pixels, so the image must be passed again, unchanged, for each draw.
 */
#include "animation/frame_spans.h"

#include <algorithm>
#include <cstring>

namespace animation {

FrameSpans::FrameSpans(const gfx::Bitmap& image, int frameLeft, int frameWidth, gfx::Pixel key)
    : frameLeft_(frameLeft) {
  // One entry more than there are rows, for the end mark added after the loop.
  rowFirst_.reserve(static_cast<size_t>(image.Height()) + 1);
  for (int row = 0; row < image.Height(); ++row) {
    rowFirst_.push_back(static_cast<uint32_t>(spans_.size()));
    const gfx::Pixel* pixels = image.Row(row) + frameLeft;
    int column = 0;
    while (column < frameWidth) {
      while (column < frameWidth && pixels[column] == key) ++column;
      // With key K, the row K K a b K c gives the spans [2, 4) and [5, 6).
      const int begin = column;
      while (column < frameWidth && pixels[column] != key) ++column;
      // A row that ends in key pixels gets here with nothing found, and no empty span is stored.
      // Columns are kept in 16 bits, which bounds the frame width.
      if (begin < column)
        spans_.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(column)});
    }
  }
  // Closes the last row, so that Draw can read entry row + 1 for it too.
  rowFirst_.push_back(static_cast<uint32_t>(spans_.size()));
}

void FrameSpans::Draw(const gfx::Bitmap& image, gfx::Bitmap& target, int x, int y, int left,
                      int top, int right, int bottom, bool mirrorLeftRight,
                      bool mirrorTopBottom) const {
  // Target column of frame column c: x + (c - left), or x + (right - 1 - c) when mirrored.
  // Only frame columns whose target column lies inside the target are copied.
  const int64_t visibleLo =
      mirrorLeftRight ? int64_t{x} + right - target.Width() : int64_t{left} - x;
  const int64_t visibleHi =
      mirrorLeftRight ? int64_t{x} + right : int64_t{left} - x + target.Width();
  // With x -3, columns [0, 10) and a target 5 wide, columns 3 to 7 are kept, or 2 to 6 when
  // mirrored. The 64-bit sums keep a far-off x from overflowing.
  const int clipLeft = static_cast<int>(std::max<int64_t>(left, visibleLo));
  const int clipRight = static_cast<int>(std::min<int64_t>(right, visibleHi));
  if (clipLeft >= clipRight) return;
  // Rows are clipped against the target only, so top and bottom must lie within the image.
  for (int row = top; row < bottom; ++row) {
    const int64_t targetRow =
        mirrorTopBottom ? int64_t{y} + (bottom - 1 - row) : int64_t{y} + (row - top);
    if (targetRow < 0 || targetRow >= target.Height()) continue;
    const gfx::Pixel* source = image.Row(row) + frameLeft_;
    gfx::Pixel* out = target.Row(static_cast<int>(targetRow));
    for (uint32_t s = rowFirst_[row]; s < rowFirst_[row + 1]; ++s) {
      const int begin = std::max<int>(spans_[s].begin, clipLeft);
      const int end = std::min<int>(spans_[s].end, clipRight);
      if (begin >= end) continue;
      if (mirrorLeftRight) {
        // Mirrored runs are written backwards: with x 0 and right 10, the run [2, 4) goes to
        // columns 7 and 6.
        gfx::Pixel* to = out + (x + (right - 1 - begin));
        for (int c = begin; c < end; ++c) *to-- = source[c];
      } else {
        // memcpy needs separate memory, so image and target must not share pixels.
        std::memcpy(out + (x + (begin - left)), source + begin,
                    static_cast<size_t>(end - begin) * sizeof(gfx::Pixel));
      }
    }
  }
}

}  // namespace animation
