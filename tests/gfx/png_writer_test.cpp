/*
 * Writes a bitmap with WritePng, reads the bytes back with libpng and compares the colours, then
 * checks that an empty bitmap is refused.
 */
#include "gfx/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

namespace gfx {
namespace {

TEST(WritePng, WritesRgbRowsThatReadBack) {
  Bitmap bitmap(3, 2);
  const std::vector<Pixel> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  std::copy(pixels.begin(), pixels.end(), bitmap.Data());
  std::string file, error;
  ASSERT_TRUE(WritePng(bitmap, file, error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // Before it is overwritten, format tells how the file is stored: plain RGB, without alpha or
  // palette.
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows. Pixel 0x123456 must come back as 12 34 56, which
  // settles the byte order.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF,  //
                                       0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
}

TEST(WritePng, RefusesAnEmptyImage) {
  std::string file = "old", error;
  EXPECT_FALSE(WritePng(Bitmap(), file, error));
  EXPECT_FALSE(error.empty());
  // A refusal must leave the caller's previous contents in place.
  EXPECT_EQ(file, "old");
}

}  // namespace
}  // namespace gfx
