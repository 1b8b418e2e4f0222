// The player's icon: the file kept in the repository is what the drawing code writes, and it
// holds every size Windows asks for, the largest as PNG.
#include "tools/executables/app_icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tools {
namespace {

std::string IconFile() {
  std::vector<IconImage> images;
  for (int size : kAppIconSizes) images.push_back(DrawAppIcon(size));
  return WriteIcoFile(images);
}

// Reads a number stored with its lowest byte first by starting at the last byte: 01 02 gives 0x02,
// then 0x0201. The cast stops bytes from 0x80 up from being extended with their sign.
uint32_t Little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

TEST(AppIconTest, TheKeptIconFileIsTheDrawnOne) {
  std::ifstream in(VELLUMIO_SOURCE_DIR "/app/vellumio.ico", std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves kept empty, so that fails here too.
  EXPECT_TRUE(kept == IconFile()) << "run vellumio-icon app/vellumio.ico after changing the drawing";
}

TEST(AppIconTest, DirectoryListsEachSizeWithItsImage) {
  const std::string file = IconFile();
  ASSERT_EQ(Little(file, 2, 2), 1u);
  ASSERT_EQ(Little(file, 4, 2), std::size(kAppIconSizes));
  for (size_t i = 0; i < std::size(kAppIconSizes); ++i) {
    // A 6-byte header comes before entries of 16 bytes each, so the third entry starts at 6 + 32 =
    // 38.
    const size_t entry = 6 + 16 * i;
    const uint32_t size = static_cast<uint8_t>(file[entry]);
    // One byte cannot hold 256, so that size is stored as 0.
    EXPECT_EQ(size == 0 ? 256 : size, static_cast<uint32_t>(kAppIconSizes[i]));
    const uint32_t length = Little(file, entry + 8, 4), offset = Little(file, entry + 12, 4);
    ASSERT_LE(offset + length, file.size());
    const std::string image = file.substr(offset, length);
    if (kAppIconSizes[i] > 128) {
      EXPECT_EQ(image.substr(0, 8), "\x89PNG\r\n\x1A\n");
    } else {
      EXPECT_EQ(Little(image, 0, 4), 40u);  // a bitmap header
      // The header counts the colour rows and the mask rows together, so an icon 32 high says 64.
      EXPECT_EQ(Little(image, 8, 4), 2u * kAppIconSizes[i]);
    }
  }
}

TEST(AppIconTest, CornersAreClearAndTheMiddleIsOpaque) {
  for (int size : kAppIconSizes) {
    const IconImage icon = DrawAppIcon(size);
    EXPECT_EQ(icon.pixels.front() >> 24, 0u) << size;
    // The top byte of a pixel is its opacity. For size 16 the middle is 8 * 16 + 8 = 136.
    EXPECT_EQ(icon.pixels[static_cast<size_t>(size / 2 * size + size / 2)] >> 24, 255u) << size;
  }
}

}  // namespace
}  // namespace tools
