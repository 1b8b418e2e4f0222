// Reads Windows BMP files: 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down,
// uncompressed, bit fields, RLE4 and RLE8, with the core, info, V4 and V5 headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/bitmap.h"

namespace gfx {

// Decodes the BMP file at data into bitmap, which also takes the file's pixel format. Bytes
// after the image are ignored. On failure the bitmap is unchanged and error says why.
bool ReadBmp(const uint8_t* data, size_t size, Bitmap& bitmap, std::string& error);

// The sides the BMP file's headers give, read without decoding anything (a top-down image's
// height is given positive); false when the headers cannot be read.
bool ReadBmpSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height);

}  // namespace gfx
