// PNG output for rendering cards to files on Linux.
#pragma once

#include <string>

#include "gfx/bitmap.h"

namespace gfx {

// Replaces png with an 8-bit RGB PNG file of bitmap. An empty bitmap has no PNG form.
bool WritePng(const Bitmap& bitmap, std::string& png, std::string& error);

}  // namespace gfx
