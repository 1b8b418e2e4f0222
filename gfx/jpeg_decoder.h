// Decoding of JPEG card pictures. Each platform brings its own codec: libjpeg-turbo on Linux
// (jpeg_libjpeg.cpp), the system's codec in the Windows backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/bitmap.h"

namespace gfx {

// Decodes the JPEG file at data into bitmap, whose format becomes the default 24 bits per
// pixel. Images beyond ImageSizeAllowed fail. On failure the bitmap is unchanged and error
// says why.
bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap& bitmap, std::string& error);

}  // namespace gfx
