#include "animation/sprite_blit.h"

#include <algorithm>

#include "gfx/draw.h"
#include "gfx/rect.h"

namespace animation {

namespace {

using gfx::Pixel;

constexpr int32_t kMaxFrame = 32767;
constexpr Pixel kWhite = 0xFFFFFF;

int64_t FrameStart(int32_t frameWidth, const TEffectRecord& effect) {
  return int64_t{EffectFrameIndex(effect)} * frameWidth;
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

}  // namespace

int32_t EffectFrameIndex(const TEffectRecord& effect) {
  return std::clamp(effect.Frame, 1, kMaxFrame) - 1;
}

Pixel FrameKeyColour(const gfx::Bitmap& image, int32_t frameWidth, const TEffectRecord& effect) {
  if (!effect.Transparent && effect.SpeedH == 0 && effect.SpeedV == 0) return kWhite;
  const int64_t start = FrameStart(frameWidth, effect);
  // A frame beyond the image has no pixel of its own to take the key from.
  if (start >= image.Width() || image.Height() == 0) return kWhite;
  return image.At(static_cast<int>(start), 0);
}

void BlitEffectFrame(const gfx::Bitmap& image, int32_t frameWidth, const TEffectRecord& effect,
                     gfx::Bitmap& target, const FrameSpans* spans) {
  if (IsHidden(effect)) return;
  const int64_t width = frameWidth;
  const int64_t height = image.Height();
  // Off the target entirely; past this point the box's coordinates fit in an int.
  if (effect.X >= target.Width() || effect.Y >= target.Height() || effect.X + width <= 0 ||
      effect.Y + height <= 0)
    return;
  const int boxX = effect.X;
  const int boxY = effect.Y;

  const Pixel key = FrameKeyColour(image, frameWidth, effect);
  const int64_t start = FrameStart(frameWidth, effect);
  int64_t offX, offY;
  ScrollOffset(effect, width, height, offX, offY);

  // Before mirroring, the box shows the frame's pixels in the block [left, right) x
  // [top, bottom) of its own coordinates: the frame moved by the offset, cut to the box and
  // to the image. The rest of the box keeps the key colour.
  const int64_t left = std::max(int64_t{0}, offX);
  const int64_t right = std::min(width, offX + std::min(width, image.Width() - start));
  const int64_t top = std::max(int64_t{0}, offY);
  const int64_t bottom = std::min(height, offY + height);
  const bool covered = left < right && top < bottom;
  const bool coversBox = covered && left == 0 && top == 0 && right == width && bottom == height;

  if (!effect.Transparent && !coversBox) {
    gfx::FillRectangle(target,
                       {boxX, boxY, static_cast<int>(boxX + width),
                        static_cast<int>(boxY + height)},
                       key);
  }
  if (!covered) return;
  // Mirroring the box moves the block to the far side and turns it within itself.
  const int64_t blockX = effect.FlipH ? width - right : left;
  const int64_t blockY = effect.FlipV ? height - bottom : top;
  const gfx::Rect from{static_cast<int>(start + left - offX), static_cast<int>(top - offY),
                       static_cast<int>(start + right - offX), static_cast<int>(bottom - offY)};
  const gfx::Mirror mirror = gfx::MirrorOf(effect.FlipH, effect.FlipV);
  const int x = static_cast<int>(boxX + blockX);
  const int y = static_cast<int>(boxY + blockY);
  if (effect.Transparent && spans) {
    spans->Draw(image, target, x, y, static_cast<int>(left - offX), from.top,
                static_cast<int>(right - offX), from.bottom, effect.FlipH, effect.FlipV);
  } else if (effect.Transparent) {
    gfx::CopyRectangleTransparent(target, x, y, image, from, key, mirror);
  } else {
    gfx::CopyRectangle(target, x, y, image, from, mirror);
  }
}

}  // namespace animation
