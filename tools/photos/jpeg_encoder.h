// JPEG encoding over libjpeg, for drawing the demo card's about picture and for test and
// benchmark pictures. Linux only; the card tool itself never encodes.
#pragma once

#include <string>

#include "gfx/bitmap.h"

namespace tools {

// A baseline JPEG file with a JFIF header.
std::string EncodeJpeg(const gfx::Bitmap& image, int quality = 90);

}  // namespace tools
