// Draws one effect's frame of a strip image straight onto a target bitmap. The pixels are
// those of cutting the frame into a key-coloured frame-sized image at its scroll offset,
// mirroring that image and drawing it with the key colour see-through, without the image.
#pragma once

#include <cstdint>

#include "animation/effect_record.h"
#include "animation/frame_spans.h"
#include "gfx/bitmap.h"

namespace animation {

// The colour that the frame's uncovered area takes and that transparency leaves out.
gfx::Pixel FrameKeyColour(const gfx::Bitmap& image, int32_t frameWidth,
                          const TEffectRecord& effect);

// Clipped to the target; nothing is drawn in the hidden blink phase. spans, when given, are
// those of the effect's frame under its key colour and spare testing each pixel.
void BlitEffectFrame(const gfx::Bitmap& image, int32_t frameWidth, const TEffectRecord& effect,
                     gfx::Bitmap& target, const FrameSpans* spans = nullptr);

// The 0-based frame that the effect shows, which may lie beyond the image.
int32_t EffectFrameIndex(const TEffectRecord& effect);

}  // namespace animation
