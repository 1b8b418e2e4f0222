#include "gfx/difference.h"

#include <algorithm>
#include <cstdint>

#include "gfx/draw.h"

namespace gfx {

Rect ChangedBlock(const Bitmap& target, int x, int y, const Bitmap& source, const Rect& from) {
  // In target's coordinates: the block the copy would write, clipped to both bitmaps. The
  // source pixel of target pixel (c, r) is (c - dx, r - dy).
  const int64_t dx = int64_t{x} - from.left, dy = int64_t{y} - from.top;
  const int64_t left = std::max({int64_t{0}, int64_t{x}, dx});
  const int64_t top = std::max({int64_t{0}, int64_t{y}, dy});
  const int64_t right = std::min({int64_t{target.Width()}, int64_t{x} + from.right - from.left, dx + source.Width()});
  const int64_t bottom =
      std::min({int64_t{target.Height()}, int64_t{y} + from.bottom - from.top, dy + source.Height()});
  if (from.Empty() || left >= right || top >= bottom) return {};
  const int width = static_cast<int>(right - left);
  // Columns counted from left.
  int changedLeft = width, changedRight = 0;
  int changedTop = -1, changedBottom = -1;
  for (int row = static_cast<int>(top); row < bottom; ++row) {
    const Pixel* now = target.Row(row) + left;
    const Pixel* next = source.Row(static_cast<int>(row - dy)) + (left - dx);
    // A row as it was costs one pass; a changed one is narrowed from both ends.
    int first = 0;
    while (first < width && now[first] == next[first]) ++first;
    if (first == width) continue;
    int last = width;
    while (last > std::max(changedRight, first + 1) && now[last - 1] == next[last - 1]) --last;
    changedLeft = std::min(changedLeft, first);
    changedRight = std::max(changedRight, last);
    if (changedTop < 0) changedTop = row;
    changedBottom = row + 1;
  }
  if (changedTop < 0) return {};
  const int l = static_cast<int>(left);
  return {l + changedLeft, changedTop, l + changedRight, changedBottom};
}

Rect CopyChangedBlock(Bitmap& target, int x, int y, const Bitmap& source, const Rect& from) {
  const Rect changed = ChangedBlock(target, x, y, source, from);
  if (!changed.Empty()) {
    CopyRectangle(target, changed.left, changed.top, source, changed.Moved(from.left - x, from.top - y));
  }
  return changed;
}

}  // namespace gfx
