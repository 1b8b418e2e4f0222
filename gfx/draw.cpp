/*
 * Fills, outlines, copies and enlarges pixels row by row. Both rectangle copies go through Copy,
 * which clips columns and rows separately with ClipSpan and then moves each remaining row with a
 * loop chosen by mirroring and key. Fills clip by intersecting with the bitmap's bounds, and an
 * outline is four such fills. Rows are written through raw pointers with no further check, so the
 * clipping has to come first.
 */
#include "gfx/draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gfx {
namespace {

Rect Bounds(const Bitmap& bitmap) { return {0, 0, bitmap.Width(), bitmap.Height()}; }

// The offsets i in [0, length) for which both the target position start + i lies in
// [0, targetLength) and the source position lies in [0, sourceLength); the source position
// is sourceStart + i, or sourceStart + length - 1 - i when mirrored.
struct Span {
  int64_t begin;
  int64_t end;
};
Span ClipSpan(int64_t start, int64_t targetLength, int64_t sourceStart, int64_t sourceLength,
              int64_t length, bool mirrored) {
  // The target side: with start -3, length 10 and targetLength 5, begin is 3 and end is min(10, 5
  // + 3) = 8, which lands on target positions 0 to 4.
  int64_t begin = std::max<int64_t>(0, -start);
  int64_t end = std::min(length, targetLength - start);
  if (mirrored) {
    // Mirrored, the offsets run down through the source, so its far end limits begin and its near
    // end limits end. With sourceStart 6, length 4 and sourceLength 8, offsets 0 and 1 would read
    // positions 9 and 8, and begin becomes 6 + 4 - 8 = 2.
    begin = std::max(begin, sourceStart + length - sourceLength);
    end = std::min(end, sourceStart + length);
  } else {
    begin = std::max(begin, -sourceStart);
    end = std::min(end, sourceLength - sourceStart);
  }
  // Where nothing overlaps, begin can lie beyond end; Copy tests for that before it uses the span.
  return {begin, end};
}

// Selects instead of branching so that the compiler can vectorise the loop.
template <int kStep>
void CopyRowKeyed(const Pixel* source, Pixel* target, int64_t count, Pixel key) {
  // source points at the first pixel to read, which for kStep -1 is the rightmost one; the target
  // is filled left to right either way.
  for (int64_t i = 0; i < count; ++i) {
    const Pixel p = source[i * kStep];
    target[i] = p == key ? target[i] : p;
  }
}

void CopyRowReversed(const Pixel* source, Pixel* target, int64_t count) {
  for (int64_t i = 0; i < count; ++i) target[i] = source[-i];
}

void Copy(Bitmap& target, int x, int y, const Bitmap& source, const Rect& from, Mirror mirror,
          std::optional<Pixel> key) {
  if (from.Empty()) return;
  const bool leftRight = mirror == Mirror::LeftRight || mirror == Mirror::Both;
  const bool topBottom = mirror == Mirror::TopBottom || mirror == Mirror::Both;
  // Widened before the subtraction, since the distance between two int edges may not fit in an
  // int.
  const int64_t width = int64_t{from.right} - from.left;
  const int64_t height = int64_t{from.bottom} - from.top;
  const Span columns = ClipSpan(x, target.Width(), from.left, source.Width(), width, leftRight);
  const Span rows = ClipSpan(y, target.Height(), from.top, source.Height(), height, topBottom);
  if (columns.begin >= columns.end || rows.begin >= rows.end) return;

  const int64_t count = columns.end - columns.begin;
  // The source column for the first target column kept. With from.left 2, width 5 and
  // columns.begin 1, mirroring gives 2 + 5 - 1 - 1 = 5, the last but one of columns 2 to 6.
  const int64_t firstColumn =
      leftRight ? from.left + width - 1 - columns.begin : from.left + columns.begin;
  for (int64_t j = rows.begin; j < rows.end; ++j) {
    const int64_t sourceRow = topBottom ? from.top + height - 1 - j : from.top + j;
    const Pixel* in = source.Row(static_cast<int>(sourceRow)) + firstColumn;
    Pixel* out = target.Row(static_cast<int>(y + j)) + (x + columns.begin);
    if (key) {
      if (leftRight) {
        CopyRowKeyed<-1>(in, out, count, *key);
      } else {
        CopyRowKeyed<1>(in, out, count, *key);
      }
    } else if (leftRight) {
      CopyRowReversed(in, out, count);
    } else {
      std::memcpy(out, in, static_cast<size_t>(count) * sizeof(Pixel));
    }
  }
}

}  // namespace

std::optional<Pixel> PixelAt(const Bitmap& bitmap, int x, int y) {
  if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height()) return std::nullopt;
  return bitmap.At(x, y);
}

void FillRectangle(Bitmap& target, const Rect& area, Pixel colour) {
  const Rect clipped = area.Intersect(Bounds(target));
  if (clipped.Empty()) return;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    std::fill_n(target.Row(y) + clipped.left, clipped.Width(), colour);
  }
}

void OutlineRectangle(Bitmap& target, const Rect& area, Pixel colour) {
  // Without this test an area of no width would still be painted: left = right = 5 makes the third
  // fill cover column 5.
  if (area.Empty()) return;
  FillRectangle(target, {area.left, area.top, area.right, area.top + 1}, colour);
  FillRectangle(target, {area.left, area.bottom - 1, area.right, area.bottom}, colour);
  FillRectangle(target, {area.left, area.top, area.left + 1, area.bottom}, colour);
  FillRectangle(target, {area.right - 1, area.top, area.right, area.bottom}, colour);
}

void CopyRectangle(Bitmap& target, int x, int y, const Bitmap& source, const Rect& from,
                   Mirror mirror) {
  Copy(target, x, y, source, from, mirror, std::nullopt);
}

void CopyRectangleTransparent(Bitmap& target, int x, int y, const Bitmap& source, const Rect& from,
                              Pixel key, Mirror mirror) {
  Copy(target, x, y, source, from, mirror, key);
}

Bitmap Enlarged(const Bitmap& source, int factor) {
  Bitmap enlarged(source.Width() * factor, source.Height() * factor);
  for (int y = 0; y < source.Height(); ++y) {
    const Pixel* from = source.Row(y);
    Pixel* row = enlarged.Row(y * factor);
    for (int x = 0; x < source.Width(); ++x) std::fill_n(row + x * factor, factor, from[x]);
    // The first row of each block is built pixel by pixel and then copied down: with factor 3,
    // source row 2 fills row 6, and rows 7 and 8 are copies of it.
    for (int copy = 1; copy < factor; ++copy) std::copy_n(row, enlarged.Width(), enlarged.Row(y * factor + copy));
  }
  return enlarged;
}

}  // namespace gfx
