// Draws one effect's frame of a strip image straight onto a target bitmap. The pixels are
// those of cutting the frame into a key-coloured frame-sized image at its scroll offset,
// mirroring that image and drawing it with the key colour see-through, without the image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "animation/effect_record.h"
#include "gfx/bitmap.h"

namespace animation {

// The colour that the frame's uncovered area takes and that transparency leaves out.
gfx::Pixel FrameKeyColour(const gfx::Bitmap& image, int32_t frameWidth,
                          const TEffectRecord& effect);

// Clipped to the target; nothing is drawn in the hidden blink phase.
void BlitEffectFrame(const gfx::Bitmap& image, int32_t frameWidth, const TEffectRecord& effect,
                     gfx::Bitmap& target);

}  // namespace animation
