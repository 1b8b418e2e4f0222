/*
 * Encodes small pictures with libjpeg in memory and checks what DecodeJpeg makes of them. Encode
 * turns a Picture into file bytes, and the tests for good input compare the decoded size and
 * pixels. For bad input, those bytes are cut, given another size in the header or split into very
 * many scans. Such a case must return false with an error text and leave the caller's bitmap as it
 * was.
 */
#include "gfx/jpeg_decoder.h"

#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

namespace gfx {
namespace {

using Bytes = std::vector<uint8_t>;

// Samples are RGB triples, or single grey values with one component.
struct Picture {
  int width;
  int height;
  int components;
  // Rows follow each other without padding, width * height * components bytes in all, as Encode
  // steps through them by that stride.
  std::vector<uint8_t> samples;
};

// Encodes with libjpeg at full quality without chroma subsampling; a scan script, when given,
// makes the file progressive.
Bytes Encode(const Picture& picture, const std::vector<jpeg_scan_info>& scans = {}) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error manager has to be in place before jpeg_create_compress, which already reports errors
  // through it. The standard one ends the process on a fatal error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // A null buffer makes jpeg_mem_dest allocate the memory itself. The pointer and size are final
  // only after jpeg_finish_compress, and jpeg_destroy_compress does not release the buffer, hence
  // the free below.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = picture.width;
  info.image_height = picture.height;
  info.input_components = picture.components;
  info.in_color_space = picture.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on in_color_space, so that comes first. They also reset quality and
  // sampling, so those settings have to follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  }
  if (!scans.empty()) {
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg advances next_scanline itself as rows are written. The cast is needed because its
    // row type is not const, though the encoder only reads the samples.
    JSAMPROW row = const_cast<JSAMPROW>(picture.samples.data() +
                                        info.next_scanline * picture.width * picture.components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

Picture Grey(int width, int height, uint8_t value) {
  return {width, height, 1, std::vector<uint8_t>(static_cast<size_t>(width) * height, value)};
}

// Left half red, right half blue.
Picture RedAndBlue() {
  // Each half is 8 pixels wide, exactly one JPEG block, so with full chroma resolution no block
  // contains the colour edge.
  Picture p{16, 16, 3, {}};
  for (int i = 0; i < 16 * 16; ++i) {
    const bool left = i % 16 < 8;
    p.samples.insert(p.samples.end(),
                     {left ? uint8_t{255} : uint8_t{0}, 0, left ? uint8_t{0} : uint8_t{255}});
  }
  return p;
}

// JPEG is lossy, so each channel may be off by 4. The top byte holds no colour and must be exactly
// 0.
void ExpectNear(Pixel actual, Pixel expected) {
  for (int shift : {0, 8, 16}) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    EXPECT_NEAR(a, e, 4) << std::hex << actual << " vs " << expected;
  }
  EXPECT_EQ(actual >> 24, 0u) << "unused byte set in " << std::hex << actual;
}

TEST(DecodeJpeg, DecodesColourIntoPixels) {
  Bytes file = Encode(RedAndBlue());
  Bitmap bitmap;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), bitmap, error)) << error;
  ASSERT_EQ(bitmap.Width(), 16);
  ASSERT_EQ(bitmap.Height(), 16);
  EXPECT_EQ(bitmap.Format().bitsPerPixel, 24);
  for (int y = 0; y < 16; ++y) {
    ExpectNear(bitmap.At(2, y), 0xFF0000);
    ExpectNear(bitmap.At(13, y), 0x0000FF);
  }
}

TEST(DecodeJpeg, DecodesGreyIntoEqualChannels) {
  Bytes file = Encode(Grey(5, 3, 0x80));
  Bitmap bitmap;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), bitmap, error)) << error;
  ASSERT_EQ(bitmap.Width(), 5);
  ASSERT_EQ(bitmap.Height(), 3);
  for (int y = 0; y < 3; ++y) {
    // Exact equality works here: JPEG subtracts 128 from each sample, so 0x80 becomes 0 and
    // nothing is left to round. The 5 x 3 size also checks that the padding of the 8 x 8 block is
    // cut off.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.At(x, y), 0x808080u);
  }
}

// The 16384 blocks all have the same level, so they compress to very little. The check for data
// too short for its size must still let such a file through.
TEST(DecodeJpeg, DecodesALargePlainImageFromFewBytes) {
  Bytes file = Encode(Grey(1024, 1024, 0xFF));
  Bitmap bitmap;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), bitmap, error)) << error;
  EXPECT_EQ(bitmap.Width(), 1024);
  EXPECT_EQ(bitmap.At(1023, 1023), 0xFFFFFFu);
}

// A progressive script of one DC scan and ten successive-approximation scans for each of the
// 63 AC coefficients: 631 scans.
std::vector<jpeg_scan_info> ManyScans() {
  std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
  for (int k = 1; k < 64; ++k) {
    // The last four numbers are first coefficient, last coefficient, previous bit position and new
    // bit position. This scan sends coefficient k without its low 9 bits, and the nine that follow
    // add one bit each, down to bit 0.
    scans.push_back({1, {0}, k, k, 0, 9});
    for (int al = 8; al >= 0; --al) scans.push_back({1, {0}, k, k, al + 1, al});
  }
  return scans;
}

// After the two marker bytes FF C0 come a two-byte length and one byte of precision, so the height
// starts at offset 5 and the width at 7, high byte first. FF C0 marks a baseline frame, so a
// progressive file would end in the failure below.
Bytes WithSizeInFrameHeader(Bytes file, uint16_t width, uint16_t height) {
  for (size_t i = 0; i + 8 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = static_cast<uint8_t>(height >> 8);
      file[i + 6] = static_cast<uint8_t>(height);
      file[i + 7] = static_cast<uint8_t>(width >> 8);
      file[i + 8] = static_cast<uint8_t>(width);
      return file;
    }
  }
  ADD_FAILURE() << "no frame header";
  return file;
}

// FF DA starts a scan. Cutting there keeps the headers complete but leaves no image data.
Bytes CutBeforeScan(Bytes file) {
  for (size_t i = 0; i + 1 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xDA) {
      file.resize(i);
      return file;
    }
  }
  ADD_FAILURE() << "no scan";
  return file;
}

struct BadJpeg {
  const char* name;
  Bytes file;
  std::string error;  // empty: whatever libjpeg says
};

class DecodeJpegBadInput : public ::testing::TestWithParam<BadJpeg> {};

TEST_P(DecodeJpegBadInput, FailsAndLeavesTheBitmapAlone) {
  const BadJpeg& c = GetParam();
  // A size and colour that none of the files would produce, so that a partial write to the bitmap
  // is noticed.
  Bitmap bitmap(2, 1, 0x123456);
  std::string error;
  EXPECT_FALSE(DecodeJpeg(c.file.data(), c.file.size(), bitmap, error));
  EXPECT_FALSE(error.empty());
  if (!c.error.empty()) {
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.At(1, 0), 0x123456u);
}

// A width of 40000 is still within libjpeg's own limit, so the refusal has to come from the
// decoder. 16000 x 2000 passes the size check but comes with the data of a single 8 x 8 block,
// which leads to the other message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeJpegBadInput,
    ::testing::Values(BadJpeg{"Empty", {}, ""}, BadJpeg{"NotJpeg", {'B', 'M', 0, 0, 0, 0}, ""},
                      BadJpeg{"EndsBeforeTheImage", CutBeforeScan(Encode(Grey(8, 8, 0))), ""},
                      BadJpeg{"TooWide", WithSizeInFrameHeader(Encode(Grey(8, 8, 0)), 40000, 8),
                              "Unsupported JPEG size"},
                      BadJpeg{"FarTooShortForItsSize",
                              WithSizeInFrameHeader(Encode(Grey(8, 8, 0)), 16000, 2000),
                              "JPEG data too short for its size"},
                      BadJpeg{"TooManyScans", Encode(Grey(8, 8, 0x40), ManyScans()),
                              "JPEG file has too many scans"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gfx
