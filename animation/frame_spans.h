// The runs of pixels in each row of one strip frame that differ from the frame's key colour.
// Drawing the frame transparently copies just these runs instead of testing every pixel
// against the key and rewriting the canvas around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/bitmap.h"

namespace animation {

class FrameSpans {
 public:
  // The frame occupies columns [frameLeft, frameLeft + frameWidth) of the image, all of
  // which lie inside it.
  FrameSpans(const gfx::Bitmap& image, int frameLeft, int frameWidth, gfx::Pixel key);

  // Copies the pixels of frame columns [left, right) and rows [top, bottom) that are not of
  // the key colour from image (the one the spans were found in) to target at (x, y),
  // mirrored within that block as asked and clipped to the target.
  void Draw(const gfx::Bitmap& image, gfx::Bitmap& target, int x, int y, int left, int top,
            int right, int bottom, bool mirrorLeftRight, bool mirrorTopBottom) const;

 private:
  struct Span {
    uint16_t begin;  // frame columns, end exclusive
    uint16_t end;
  };

  int frameLeft_;
  std::vector<Span> spans_;
  std::vector<uint32_t> rowFirst_;  // spans of row r: [rowFirst_[r], rowFirst_[r + 1])
};

}  // namespace animation
