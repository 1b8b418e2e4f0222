#include "animation/sprite_blit.h"

#include <algorithm>
#include <cstring>

namespace animation {

namespace {

using gfx::Pixel;

constexpr int32_t kMaxFrame = 32767;
constexpr Pixel kWhite = 0xFFFFFF;

int64_t FrameStart(int32_t frameWidth, const TEffectRecord& effect) {
  return int64_t{std::clamp(effect.Frame, 1, kMaxFrame) - 1} * frameWidth;
}

// Scrolling displaces the frame inside its box by a percentage of the box; the sign follows
// the mirroring so that a positive value always shows the frame moved right or down.
void ScrollOffset(const TEffectRecord& effect, int64_t width, int64_t height, int64_t& offX,
                  int64_t& offY) {
  offX = offY = 0;
  if (effect.Delay == 0 || (effect.SpeedH == 0 && effect.SpeedV == 0)) return;
  const int64_t sh = effect.FlipH ? -int64_t{effect.ScrollH} : effect.ScrollH;
  const int64_t sv = effect.FlipV ? -int64_t{effect.ScrollV} : effect.ScrollV;
  offX = width * sh / 100;
  offY = height * sv / 100;
}

// Written as a select over every pixel so that the compiler can vectorise it.
template <int kStep>
void CopyKeyed(const Pixel* src, Pixel* dst, int64_t count, Pixel key) {
  for (int64_t k = 0; k < count; ++k) {
    const Pixel p = src[k * kStep];
    dst[k] = p == key ? dst[k] : p;
  }
}

void CopyMirrored(const Pixel* src, Pixel* dst, int64_t count) {
  for (int64_t k = 0; k < count; ++k) dst[k] = src[-k];
}

}  // namespace

Pixel FrameKeyColour(const gfx::Bitmap& image, int32_t frameWidth, const TEffectRecord& effect) {
  if (!effect.Transparent && effect.SpeedH == 0 && effect.SpeedV == 0) return kWhite;
  const int64_t start = FrameStart(frameWidth, effect);
  // A frame beyond the image has no pixel of its own to take the key from.
  if (start >= image.Width() || image.Height() == 0) return kWhite;
  return image.At(static_cast<int>(start), 0);
}

void BlitEffectFrame(const gfx::Bitmap& image, int32_t frameWidth, const TEffectRecord& effect,
                     gfx::Bitmap& target) {
  if (IsHidden(effect)) return;
  const int64_t width = frameWidth;
  const int64_t height = image.Height();
  const int64_t boxX = effect.X;
  const int64_t boxY = effect.Y;
  const int64_t left = std::max(boxX, int64_t{0});
  const int64_t right = std::min(boxX + width, int64_t{target.Width()});
  const int64_t top = std::max(boxY, int64_t{0});
  const int64_t bottom = std::min(boxY + height, int64_t{target.Height()});
  if (left >= right || top >= bottom) return;

  const Pixel key = FrameKeyColour(image, frameWidth, effect);
  const bool transparent = effect.Transparent;
  const int64_t start = FrameStart(frameWidth, effect);
  int64_t offX, offY;
  ScrollOffset(effect, width, height, offX, offY);

  // Before mirroring, box column t shows frame column t - offX; only frame columns that lie
  // inside the image have pixels, the rest of the box keeps the key colour.
  const int64_t frameColumns = std::min(width, image.Width() - start);
  const int64_t shownLo = std::max(int64_t{0}, offX);
  const int64_t shownHi = std::min(width, offX + frameColumns);
  int64_t lo = effect.FlipH ? width - shownHi : shownLo;
  int64_t hi = effect.FlipH ? width - shownLo : shownHi;
  lo = std::max(lo, left - boxX);
  hi = std::min(hi, right - boxX);

  for (int64_t y = top; y < bottom; ++y) {
    Pixel* row = target.Row(static_cast<int>(y));
    const int64_t boxRow = y - boxY;
    const int64_t frameRow = (effect.FlipV ? height - 1 - boxRow : boxRow) - offY;
    if (frameRow < 0 || frameRow >= height || lo >= hi) {
      if (!transparent) std::fill(row + left, row + right, key);
      continue;
    }
    if (!transparent) {
      std::fill(row + left, row + boxX + lo, key);
      std::fill(row + boxX + hi, row + right, key);
    }
    const int64_t firstColumn =
        effect.FlipH ? start + (width - 1 - lo) - offX : start + lo - offX;
    const Pixel* src = image.Row(static_cast<int>(frameRow)) + firstColumn;
    Pixel* dst = row + boxX + lo;
    const int64_t count = hi - lo;
    if (transparent) {
      if (effect.FlipH) {
        CopyKeyed<-1>(src, dst, count, key);
      } else {
        CopyKeyed<1>(src, dst, count, key);
      }
    } else if (effect.FlipH) {
      CopyMirrored(src, dst, count);
    } else {
      std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(Pixel));
    }
  }
}

}  // namespace animation
