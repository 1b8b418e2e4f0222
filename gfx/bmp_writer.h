// Writes Windows BMP files in a bitmap's own pixel format, so that an image read from a file
// and left unchanged writes back the same pixel data. Run-length compressed files write back
// uncompressed at their own depth: the compression is not worth its code here.
#pragma once

#include <string>

#include "gfx/bitmap.h"

namespace gfx {

// Replaces file with a bottom-up BMP file of bitmap: 1, 4 or 8 bits per pixel with the
// format's palette, 16 or 32 bits with the format's bit fields (plain 5-5-5 or 8-8-8 without),
// or 24 bits. A format that cannot hold the pixels (a colour missing from the palette, an
// unknown depth) writes 24 bits instead, so nothing of the image is lost. False only when the
// image is too large for the file format.
bool WriteBmp(const Bitmap& bitmap, std::string& file, std::string& error);

}  // namespace gfx
