/*
 * Checks the bytes WriteBmp produces for a new bitmap, then writes one picture under many pixel
 * formats. Each of those files is checked for its depth and compression fields and read back with
 * ReadBmp, so a format that cannot hold the picture must give way to one that can, without
 * changing a pixel.
 */
#include "gfx/bmp_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/bmp_reader.h"

namespace gfx {
namespace {

constexpr Pixel R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000, Y = 0xFFFF00;

// Each char goes through uint8_t first; where char is signed, 0xFF would otherwise widen to
// 0xFFFFFFFF and swamp the other bytes.
uint32_t Le32At(const std::string& b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}
// Reads four bytes and drops the upper two, so at + 3 must still be inside the file.
uint16_t Le16At(const std::string& b, size_t at) { return Le32At(b, at) & 0xFFFF; }

Bitmap Usual() {
  Bitmap b(3, 2);
  const Pixel pixels[] = {R, G, B, W, K, Y};
  std::copy(std::begin(pixels), std::end(pixels), b.Data());
  return b;
}

TEST(WriteBmp, NewBitmapIsTwentyFourBitsBottomUpWithPaddedRows) {
  std::string file, error;
  ASSERT_TRUE(WriteBmp(Usual(), file, error)) << error;
  ASSERT_EQ(file.size(), 54u + 24u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(Le32At(file, 2), 78u);
  EXPECT_EQ(Le32At(file, 10), 54u);
  EXPECT_EQ(Le32At(file, 14), 40u);
  EXPECT_EQ(Le32At(file, 18), 3u);
  EXPECT_EQ(Le32At(file, 22), 2u);
  EXPECT_EQ(Le16At(file, 26), 1u);
  EXPECT_EQ(Le16At(file, 28), 24u);
  EXPECT_EQ(Le32At(file, 30), 0u);
  EXPECT_EQ(Le32At(file, 34), 24u);
  // The explicit length is needed because the data contains zero bytes; without it the string
  // would end after the first white pixel. Each row is 9 colour bytes plus 3 of padding.
  const std::string pixels(
      "\xFF\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0"
      "\0\0\xFF\0\xFF\0\xFF\0\0\0\0\0",
      24);
  EXPECT_EQ(file.substr(54), pixels);
}

struct FormatCase {
  const char* name;
  PixelFormat format;
  uint16_t writtenBits;
  uint32_t writtenCompression;
};

class WriteBmpFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WriteBmpFormatTest, KeepsEveryPixel) {
  const FormatCase& c = GetParam();
  Bitmap bitmap = Usual();
  // Replaces only the format description; the six pixels stay as they were.
  bitmap.Format() = c.format;
  std::string file, error;
  ASSERT_TRUE(WriteBmp(bitmap, file, error)) << error;
  EXPECT_EQ(Le16At(file, 28), c.writtenBits);
  EXPECT_EQ(Le32At(file, 30), c.writtenCompression);

  Bitmap back;
  ASSERT_TRUE(ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), back, error))
      << error;
  EXPECT_EQ(std::vector<Pixel>(back.Data(), back.Data() + 6),
            std::vector<Pixel>(bitmap.Data(), bitmap.Data() + 6));
}

PixelFormat Format(uint16_t bits, std::vector<uint32_t> palette, uint32_t red = 0,
                   uint32_t green = 0, uint32_t blue = 0) {
  return {bits, std::move(palette), red, green, blue};
}

// An indexed format falls back to 24 bits when yellow is missing from its palette, or when six
// entries exceed the two that 1 bit can address. Unusable masks keep the depth but are dropped,
// giving compression 0 instead of 3: 0xF8000 does not fit in 16 bits, and 0xFFFF overlaps 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBmpFormatTest,
    ::testing::Values(
        FormatCase{"Default", {}, 24, 0},
        FormatCase{"EightBitWithItsPalette", Format(8, {K, Y, W, B, G, R}), 8, 0},
        FormatCase{"FourBitWithItsPalette", Format(4, {K, Y, W, B, G, R}), 4, 0},
        // Colours drawn on after loading must survive.
        FormatCase{"ColourMissingFromThePalette", Format(8, {R, G, B, W, K}), 24, 0},
        FormatCase{"PaletteTooLargeForTheDepth", Format(1, {R, G, B, W, K, Y}), 24, 0},
        FormatCase{"NoPalette", Format(8, {}), 24, 0},
        FormatCase{"UnknownDepth", Format(7, {}), 24, 0},
        FormatCase{"SixteenBitPlain", Format(16, {}), 16, 0},
        FormatCase{"SixteenBitFields", Format(16, {}, 0xF800, 0x07E0, 0x001F), 16, 3},
        FormatCase{"SixteenBitMaskTooWide", Format(16, {}, 0xF8000, 0x07E0, 0x001F), 16, 0},
        FormatCase{"ThirtyTwoBitPlain", Format(32, {}), 32, 0},
        FormatCase{"ThirtyTwoBitTenBitFields", Format(32, {}, 0x3FF00000, 0xFFC00, 0x3FF), 32, 3},
        FormatCase{"ThirtyTwoBitBrokenMask", Format(32, {}, 0xF0F000, 0xFF00, 0xFF), 32, 0},
        FormatCase{"ThirtyTwoBitOverlappingMasks", Format(32, {}, 0xFF0000, 0xFFFF, 0xFF), 32, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gfx
