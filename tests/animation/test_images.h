// Small images for the animation tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "document/byte_stream.h"
#include "document/zip_handler.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_writer.h"

namespace animation::testing_images {

// Every pixel distinct, so a misplaced one shows.
inline gfx::Bitmap Gradient(int width, int height, int seed = 0) {
  gfx::Bitmap image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.At(x, y) = 0x010000 * (x + seed) + 0x100 * y + 7;
  return image;
}

// A BMP file, zlib-packed as a strip's pI carries it.
inline document::Bytes PackedBmp(const gfx::Bitmap& image) {
  std::string file, error;
  EXPECT_TRUE(gfx::WriteBmp(image, file, error)) << error;
  return document::PackPayload(file);
}

inline bool SameImage(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) return false;
  return true;
}

}  // namespace animation::testing_images
