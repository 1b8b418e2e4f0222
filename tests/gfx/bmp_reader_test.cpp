/*
 * Feeds BMP files built in memory to ReadBmp and checks the decoded pixels, the kept format and
 * the exact error text. One table lists images that must decode, the other inputs that must be
 * refused. The good table runs twice: a plain decode, then a read, write and second read through
 * WriteBmp, where uncompressed rows are also compared byte for byte. Those tests read exactly six
 * pixels and two rows, so a new good fixture must stay 3 x 2.
 */
#include "gfx/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/bmp_writer.h"
#include "tests/gfx/bmp_test_files.h"

namespace gfx {
namespace {

using test::Bytes;

// Values are 0xRRGGBB with each channel 0 or 255. They come through narrow channels exactly, since
// 31 in a 5-bit field expands to 255, so 16-bit cases need no tolerance.
constexpr Pixel R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000, Y = 0xFFFF00;
// Palette of the indexed fixtures: indices 0..5.
const std::initializer_list<uint32_t> kSix = {R, G, B, W, K, Y};

// Twelve little-endian bytes that follow a 40-byte header, in the place where indexed files have
// their palette.
Bytes Masks(uint32_t red, uint32_t green, uint32_t blue) {
  Bytes m;
  test::Put32(m, red);
  test::Put32(m, green);
  test::Put32(m, blue);
  return m;
}

// A 124-byte header carries its masks inside itself at offset 40, so no separate table follows. In
// the file that is 14 + 40 = 54, just where masks after a 40-byte header would start.
Bytes V5Header565TopDown() {
  Bytes h = test::InfoHeader(3, -2, 16, 3, 0, 124);
  Bytes masks = Masks(0xF800, 0x07E0, 0x001F);
  std::copy(masks.begin(), masks.end(), h.begin() + 40);
  return h;
}

// A 12-byte core header has no colour count, so an 8-bit file carries all 256 entries of 3 bytes.
// The test colours fill the first 18 bytes and black fills the other 750.
Bytes CorePalette() {
  Bytes p = test::Palette(kSix, 3);
  p.resize(256 * 3, 0);
  return p;
}

struct ReadCase {
  const char* name;
  Bytes file;
  std::vector<Pixel> expected;  // 3 x 2, top row first
  uint16_t bitsPerPixel;
  size_t paletteSize;
  // Red, green, blue; zero unless the file itself supplies masks, so plain 16-bit files do not
  // report their implied ones.
  uint32_t masks[3];
};

// The usual picture: top row red, green, blue; bottom row white, black, yellow.
const std::vector<Pixel> kUsual = {R, G, B, W, K, Y};

std::vector<ReadCase> ReadCases() {
  using test::BmpFile;
  using test::InfoHeader;
  using test::Palette;
  // A positive height stores the bottom row first, and uncompressed rows are padded to a multiple
  // of 4 bytes. In OneBit, 0x60 starts with bits 011, so the bottom row is black, white, white;
  // 0xA0 starts with 101 for the top row. Plain 24-bit pixels are blue, green, red, so red is 00
  // 00 FF, while the masks of the RGBX case put red in the lowest byte.
  return {
      {"OneBit",
       BmpFile(InfoHeader(3, 2, 1), Palette({K, W}), {0x60, 0, 0, 0, 0xA0, 0, 0, 0}),
       {W, K, W, K, W, W},
       1,
       2,
       {}},
      {"FourBitTopDown",
       BmpFile(InfoHeader(3, -2, 4, 0, 6), Palette(kSix), {0x01, 0x20, 0, 0, 0x34, 0x50, 0, 0}),
       kUsual,
       4,
       6,
       {}},
      {"EightBit",
       BmpFile(InfoHeader(3, 2, 8, 0, 6), Palette(kSix), {3, 4, 5, 0, 0, 1, 2, 0}),
       kUsual,
       8,
       6,
       {}},
      {"CoreHeaderEightBit",
       BmpFile(test::CoreHeader(3, 2, 8), CorePalette(), {3, 4, 5, 0, 0, 1, 2, 0}),
       kUsual,
       8,
       256,
       {}},
      {"Rgb555",
       BmpFile(InfoHeader(3, 2, 16), {},
               {0xFF, 0x7F, 0, 0, 0xE0, 0x7F, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}),
       kUsual,
       16,
       0,
       {}},
      {"BitFields565",
       BmpFile(InfoHeader(3, 2, 16, 3), Masks(0xF800, 0x07E0, 0x001F),
               {0xFF, 0xFF, 0, 0, 0xE0, 0xFF, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}),
       kUsual,
       16,
       0,
       {0xF800, 0x07E0, 0x001F}},
      {"V5HeaderBitFieldsTopDown",
       BmpFile(V5Header565TopDown(), {},
               {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0, 0xFF, 0xFF, 0, 0, 0xE0, 0xFF, 0, 0}),
       kUsual,
       16,
       0,
       {0xF800, 0x07E0, 0x001F}},
      {"TwentyFourBit",
       BmpFile(InfoHeader(3, 2, 24), {},
               {0xFF, 0xFF, 0xFF, 0, 0,    0, 0,    0xFF, 0xFF, 0, 0, 0,  //
                0,    0,    0xFF, 0, 0xFF, 0, 0xFF, 0,    0,    0, 0, 0}),
       kUsual,
       24,
       0,
       {}},
      {"TwentyFourBitTopDown",
       BmpFile(InfoHeader(3, -2, 24), {},
               {0,    0,    0xFF, 0, 0xFF, 0, 0xFF, 0,    0,    0, 0, 0,  //
                0xFF, 0xFF, 0xFF, 0, 0,    0, 0,    0xFF, 0xFF, 0, 0, 0}),
       kUsual,
       24,
       0,
       {}},
      {"ThirtyTwoBit",
       BmpFile(InfoHeader(3, 2, 32), {},
               {0xFF, 0xFF, 0xFF, 0, 0, 0,    0, 0, 0,    0xFF, 0xFF, 0,  //
                0,    0,    0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0,    0,    0}),
       kUsual,
       32,
       0,
       {}},
      {"ThirtyTwoBitFieldsRgbxOrder",
       BmpFile(InfoHeader(3, 2, 32, 3), Masks(0x0000FF, 0x00FF00, 0xFF0000),
               {0xFF, 0xFF, 0xFF, 0, 0, 0,    0, 0, 0xFF, 0xFF, 0,    0,  //
                0xFF, 0,    0,    0, 0, 0xFF, 0, 0, 0,    0,    0xFF, 0}),
       kUsual,
       32,
       0,
       {0x0000FF, 0x00FF00, 0xFF0000}},
      // Bottom row as a literal run of 3 (padded to 4 bytes), end of line, top row as runs.
      {"Rle8",
       BmpFile(InfoHeader(3, 2, 8, 1, 6), Palette(kSix),
               {0, 3, 3, 4, 5, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1}),
       kUsual,
       8,
       6,
       {}},
      // Yellow, a jump to the top row's last pixel, blue; the rest keeps entry 0 (red).
      {"Rle8Delta",
       BmpFile(InfoHeader(3, 2, 8, 1, 6), Palette(kSix), {1, 5, 0, 2, 1, 1, 1, 2, 0, 1}),
       {R, R, B, Y, R, R},
       8,
       6,
       {}},
      // Literal nibbles 3 4 5, end of line, then a run of 3 alternating 0 and 1.
      {"Rle4",
       BmpFile(InfoHeader(3, 2, 4, 2, 6), Palette(kSix), {0, 3, 0x34, 0x50, 0, 0, 3, 0x01, 0, 1}),
       {R, G, R, W, K, Y},
       4,
       6,
       {}},
      {"Rle8WithoutEndMarkAfterLastLine",
       BmpFile(InfoHeader(3, 2, 8, 1, 6), Palette(kSix), {0, 3, 3, 4, 5, 0, 0, 0, 3, 1, 0, 0}),
       {G, G, G, W, K, Y},
       8,
       6,
       {}},
  };
}

class BmpReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BmpReadTest, DecodesPixelsAndKeepsFormat) {
  const ReadCase& c = GetParam();
  Bitmap bitmap;
  std::string error;
  ASSERT_TRUE(ReadBmp(c.file.data(), c.file.size(), bitmap, error)) << error;
  // A wrong size must end the test here, because six pixels are read from Data() below without
  // another check.
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  std::vector<Pixel> pixels(bitmap.Data(), bitmap.Data() + 6);
  EXPECT_EQ(pixels, c.expected);
  EXPECT_EQ(bitmap.Format().bitsPerPixel, c.bitsPerPixel);
  EXPECT_EQ(bitmap.Format().palette.size(), c.paletteSize);
  EXPECT_EQ(bitmap.Format().redMask, c.masks[0]);
  EXPECT_EQ(bitmap.Format().greenMask, c.masks[1]);
  EXPECT_EQ(bitmap.Format().blueMask, c.masks[2]);
}

INSTANTIATE_TEST_SUITE_P(Formats, BmpReadTest, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The top byte is widened before its shift: a uint8_t is promoted to int, and 0x80 or more would
// reach the sign bit.
uint32_t Le32At(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The pixel rows of an uncompressed fixture, bottom row first as the writer puts them.
Bytes BottomUpPixelData(const Bytes& file, uint16_t bitsPerPixel) {
  // Rows round up to whole 32-bit words. At 24 bits, (72 + 31) / 32 = 3 words, or 12 bytes; at 1
  // bit, 34 / 32 = 1 word.
  size_t stride = (3 * bitsPerPixel + 31) / 32 * 4;
  Bytes rows(file.begin() + Le32At(file, 10), file.begin() + Le32At(file, 10) + 2 * stride);
  // The core header is ruled out first, because its offset 22 holds the plane count and depth, not
  // a 32-bit height.
  bool topDown = Le32At(file, 14) != 12 && static_cast<int32_t>(Le32At(file, 22)) < 0;
  if (topDown) std::swap_ranges(rows.begin(), rows.begin() + stride, rows.begin() + stride);
  return rows;
}

TEST_P(BmpReadTest, WritesBackTheSamePixelsInTheSameFormat) {
  const ReadCase& c = GetParam();
  Bitmap original;
  std::string error;
  ASSERT_TRUE(ReadBmp(c.file.data(), c.file.size(), original, error)) << error;
  std::string written;
  ASSERT_TRUE(WriteBmp(original, written, error)) << error;
  Bytes file(written.begin(), written.end());

  Bitmap again;
  ASSERT_TRUE(ReadBmp(file.data(), file.size(), again, error)) << error;
  EXPECT_EQ(std::vector<Pixel>(again.Data(), again.Data() + 6), c.expected);
  EXPECT_EQ(again.Format().bitsPerPixel, original.Format().bitsPerPixel);
  EXPECT_EQ(again.Format().palette, original.Format().palette);
  EXPECT_EQ(again.Format().redMask, original.Format().redMask);
  EXPECT_EQ(again.Format().greenMask, original.Format().greenMask);
  EXPECT_EQ(again.Format().blueMask, original.Format().blueMask);

  // Byte 30 is the low byte of the compression field, except after a core header, where it falls
  // inside the palette. Values 1 and 2 are run-length data; 3 only adds masks, so those rows can
  // still be compared, padding included.
  bool compressed = Le32At(c.file, 14) != 12 && (c.file[30] == 1 || c.file[30] == 2);
  if (!compressed) {
    EXPECT_EQ(BottomUpPixelData(file, c.bitsPerPixel), BottomUpPixelData(c.file, c.bitsPerPixel));
  }
}

TEST(BmpRead, IgnoresBytesAfterTheImage) {
  Bytes file = test::BmpFile(test::InfoHeader(1, 1, 24), {}, {1, 2, 3, 0});
  file.insert(file.end(), {9, 9, 9});
  Bitmap bitmap;
  std::string error;
  ASSERT_TRUE(ReadBmp(file.data(), file.size(), bitmap, error)) << error;
  EXPECT_EQ(bitmap.At(0, 0), 0x030201u);
}

TEST(BmpRead, PaletteTakesTheFileColoursInOrder) {
  // Entries with three different channel values expose swapped channels as well as reordered
  // entries. The header's count of 3 must win over the 256 that 8 bits allow.
  Bytes file = test::BmpFile(test::InfoHeader(1, 1, 8, 0, 3),
                             test::Palette({0x123456, 0xABCDEF, 0x010203}), {1, 0, 0, 0});
  Bitmap bitmap;
  std::string error;
  ASSERT_TRUE(ReadBmp(file.data(), file.size(), bitmap, error)) << error;
  EXPECT_EQ(bitmap.Format().palette, (std::vector<uint32_t>{0x123456, 0xABCDEF, 0x010203}));
  EXPECT_EQ(bitmap.At(0, 0), 0xABCDEFu);
}

struct BadCase {
  const char* name;
  Bytes file;
  const char* error;
};

// Works on a copy, so a shared fixture stays intact. The cut must not exceed the file size, or the
// unsigned subtraction wraps.
Bytes Truncated(Bytes file, size_t cut) {
  file.resize(file.size() - cut);
  return file;
}

// Replaces four existing bytes, lowest first: 4000 (0xFA0) becomes A0 0F 00 00. Offset at + 3 must
// lie inside the file.
Bytes WithLe32At(Bytes file, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
  return file;
}

std::vector<BadCase> BadCases() {
  using test::BmpFile;
  using test::InfoHeader;
  using test::Palette;
  // 58 bytes: 14 + 40 of headers and one padded row. Cutting 38 leaves 20, which ends inside the
  // info header. Cutting 1 removes only padding, so even the last row must be complete.
  Bytes good24 = BmpFile(InfoHeader(1, 1, 24), {}, {1, 2, 3, 0});
  Bytes rle8Palette = Palette(kSix);
  auto rle8 = [&](Bytes data) { return BmpFile(InfoHeader(3, 2, 8, 1, 6), rle8Palette, data); };
  // With six colours and a 3 x 2 image, {4, 1} overruns the row and index 6 is one past the
  // palette. {3, 1, 0, 0} stops after one of two rows, unlike the accepted file that stops after
  // both. Among the masks, 0xF0F0 has a gap, 0x1F0000 lies above 16 bits and 0xE0 shares bits with
  // 0xFFE0.
  return {
      {"Empty", {}, "Not a BMP file"},
      {"WrongSignature", WithLe32At(good24, 0, 0x4D43 | (good24[2] << 16) | (good24[3] << 24)),
       "Not a BMP file"},
      {"ShorterThanHeaders", Truncated(good24, good24.size() - 20), "Truncated BMP header"},
      {"UnknownHeaderSize", WithLe32At(good24, 14, 20), "Unsupported BMP header"},
      {"HeaderLongerThanFile", WithLe32At(good24, 14, 4000), "Truncated BMP header"},
      {"TooWide", BmpFile(InfoHeader(40000, 1, 24), {}, {}), "Unsupported BMP size"},
      {"TooTallTopDown", BmpFile(InfoHeader(1, -40000, 24), {}, {}), "Unsupported BMP size"},
      {"TooManyPixels", BmpFile(InfoHeader(32767, 32767, 1), Palette({K, W}), {}),
       "Unsupported BMP size"},
      {"NegativeWidth", BmpFile(InfoHeader(-3, 2, 24), {}, Bytes(24)), "Unsupported BMP size"},
      {"UnsupportedDepth", BmpFile(InfoHeader(1, 1, 2), Palette({K, W}), {0, 0, 0, 0}),
       "Unsupported BMP bit depth"},
      {"EmbeddedJpeg", BmpFile(InfoHeader(1, 1, 0, 4), {}, {0xFF, 0xD8}),
       "Unsupported BMP compression"},
      {"Rle8AtWrongDepth", BmpFile(InfoHeader(1, 1, 4, 1), Palette({K, W}), {0, 1}),
       "Unsupported BMP bit depth"},
      {"PixelOffsetPastData", WithLe32At(good24, 10, 5000), "Bad BMP pixel data offset"},
      {"PixelOffsetInsideHeader", WithLe32At(good24, 10, 20), "Bad BMP pixel data offset"},
      {"TruncatedPixels", Truncated(good24, 1), "Truncated BMP pixel data"},
      {"TruncatedPalette", Truncated(BmpFile(InfoHeader(1, 1, 8, 0, 200), {}, {}), 0),
       "Truncated BMP palette"},
      {"IndexPastPalette", BmpFile(InfoHeader(3, 1, 8, 0, 2), Palette({K, W}), {0, 1, 2, 0}),
       "BMP palette index out of range"},
      {"IndexPastPaletteOneBit", BmpFile(InfoHeader(2, 1, 1, 0, 1), Palette({K}), {0x40, 0, 0, 0}),
       "BMP palette index out of range"},
      {"NonContiguousMask",
       BmpFile(InfoHeader(1, 1, 16, 3), Masks(0xF0F0, 0x0F00, 0x000F), {0, 0, 0, 0}),
       "Bad BMP colour masks"},
      {"MaskWiderThanPixel",
       BmpFile(InfoHeader(1, 1, 16, 3), Masks(0x1F0000, 0x07E0, 0x001F), {0, 0, 0, 0}),
       "Bad BMP colour masks"},
      {"OverlappingMasks", BmpFile(InfoHeader(1, 1, 16, 3), Masks(0, 0xE0, 0xFFE0), {0, 0, 0, 0}),
       "Bad BMP colour masks"},
      {"MasksMissing", BmpFile(InfoHeader(1, 1, 16, 3), {}, {}), "Truncated BMP header"},
      {"RleRunPastRow", rle8({4, 1, 0, 1}), "BMP RLE run out of bounds"},
      {"RleLiteralPastRow", rle8({0, 4, 1, 1, 1, 1, 0, 1}), "BMP RLE run out of bounds"},
      {"RleDeltaPastImage", rle8({0, 2, 0, 3, 0, 1}), "BMP RLE run out of bounds"},
      {"RleDeltaPastRow", rle8({0, 2, 4, 0, 0, 1}), "BMP RLE run out of bounds"},
      {"RlePixelsAfterLastRow", rle8({0, 0, 0, 0, 1, 1, 0, 1}), "BMP RLE run out of bounds"},
      {"RleIndexPastPalette", rle8({1, 6, 0, 1}), "BMP palette index out of range"},
      {"RleLiteralIndexPastPalette", rle8({0, 3, 1, 2, 9, 0, 0, 1}),
       "BMP palette index out of range"},
      {"RleEndsMidImage", rle8({3, 1, 0, 0}), "Truncated BMP pixel data"},
      {"RleLiteralTruncated", rle8({0, 3, 1}), "Truncated BMP pixel data"},
      {"RleDeltaTruncated", rle8({0, 2, 1}), "Truncated BMP pixel data"},
      {"Rle4RunPastRow", BmpFile(InfoHeader(3, 2, 4, 2, 6), Palette(kSix), {4, 0x01, 0, 1}),
       "BMP RLE run out of bounds"},
  };
}

class BmpBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpBadInputTest, FailsAndLeavesTheBitmapAlone) {
  const Bytes& file = GetParam().file;
  // No bad fixture is 2 x 2 or has depth 32, so a reader that stored its size or format before
  // finishing its checks would be caught.
  Bitmap bitmap(2, 2, 0x123456);
  bitmap.Format().bitsPerPixel = 32;
  std::string error;
  EXPECT_FALSE(ReadBmp(file.data(), file.size(), bitmap, error));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.At(1, 1), 0x123456u);
  EXPECT_EQ(bitmap.Format().bitsPerPixel, 32);
}

INSTANTIATE_TEST_SUITE_P(Cases, BmpBadInputTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gfx
