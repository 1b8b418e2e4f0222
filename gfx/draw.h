// Drawing on bitmaps: pixel read, filled and outlined rectangles, rectangle copies that can
// mirror and leave out a key colour, and enlarging by a whole factor. Everything is clipped to the bitmaps involved.
#pragma once

#include <optional>

#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace gfx {

// The pixel at (x, y), or nothing outside the bitmap.
std::optional<Pixel> PixelAt(const Bitmap& bitmap, int x, int y);

void FillRectangle(Bitmap& target, const Rect& area, Pixel colour);

// The one-pixel border of area: its first and last rows and columns.
void OutlineRectangle(Bitmap& target, const Rect& area, Pixel colour);

enum class Mirror { None = 0, LeftRight = 1, TopBottom = 2, Both = 3 };

constexpr Mirror MirrorOf(bool leftRight, bool topBottom) {
  return static_cast<Mirror>((leftRight ? 1 : 0) | (topBottom ? 2 : 0));
}

// Copies the from rectangle of source, mirrored within itself, with its top-left corner at
// (x, y) of target. Parts outside either bitmap are left out; the rest stays where it would
// have been. Target and source must be different bitmaps.
void CopyRectangle(Bitmap& target, int x, int y, const Bitmap& source, const Rect& from,
                   Mirror mirror = Mirror::None);

// The same, leaving out the source pixels of exactly the key colour.
void CopyRectangleTransparent(Bitmap& target, int x, int y, const Bitmap& source, const Rect& from,
                              Pixel key, Mirror mirror = Mirror::None);

// The whole of source at (x, y).
inline void DrawBitmap(Bitmap& target, int x, int y, const Bitmap& source) {
  CopyRectangle(target, x, y, source, {0, 0, source.Width(), source.Height()});
}

// The source with each pixel repeated into a factor × factor block (nearest neighbour, nothing
// blended); factor is at least 1.
Bitmap Enlarged(const Bitmap& source, int factor);

}  // namespace gfx
