/*
 * Feeds hand-built byte strings to ReadIconDirectory and checks the type, count and entries it
 * returns, or that it returns nothing. Directory writes a six-byte header and 16-byte entries in
 * little-endian order, and the tests use its result whole, cut short or with another type.
 */
#include "gfx/icon_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace gfx {
namespace {

using namespace std::string_literals;

// A directory of the type with one entry per hot spot (x in planes, y in bit count).
std::string Directory(uint16_t type, uint16_t count, size_t entries) {
  // The s suffix keeps the zero bytes, where a plain literal would end at the first one. The
  // stated count is separate from the number of entries written.
  std::string file = "\0\0"s + static_cast<char>(type) + '\0' + static_cast<char>(count) + '\0';
  for (size_t i = 0; i < entries; ++i) {
    file += "\x20\x10\x00\x00"s + static_cast<char>(3 + i) + '\0' + static_cast<char>(7 + i) + '\0';
    // Every entry points just past the directory, at 6 + 16 * 2 = 38 for two entries. The offset
    // gets a single byte, so at most 15 entries fit.
    file += "\x28\x00\x00\x00"s + static_cast<char>(6 + 16 * entries) + "\0\0\0"s;
  }
  return file;
}

TEST(IconDirectoryTest, ReadsIconsAndCursors) {
  const std::optional<IconDirectory> icon = ReadIconDirectory(Directory(1, 2, 2));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->type, IconFileType::kIcon);
  ASSERT_EQ(icon->entries.size(), 2u);
  EXPECT_EQ(icon->entries[1].fields.width, 0x20);
  EXPECT_EQ(icon->entries[1].fields.height, 0x10);
  EXPECT_EQ(icon->entries[1].size, 0x28u);
  EXPECT_EQ(icon->entries[1].offset, 6u + 32u);

  const std::optional<IconDirectory> cursor = ReadIconDirectory(Directory(2, 1, 1));
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->type, IconFileType::kCursor);
  EXPECT_EQ(cursor->entries[0].fields.planes, 3);  // the hot spot
  EXPECT_EQ(cursor->entries[0].fields.bitCount, 7);
}

TEST(IconDirectoryTest, KeepsOnlyTheEntriesThatAreThere) {
  const std::string file = Directory(1, 3, 3);
  // Two whole entries and 15 of the third's 16 bytes remain. The incomplete one is dropped, while
  // count still reports what the header says.
  const std::optional<IconDirectory> cut = ReadIconDirectory(file.substr(0, 6 + 16 * 2 + 15));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->count, 3);
  EXPECT_EQ(cut->entries.size(), 2u);
  const std::optional<IconDirectory> huge = ReadIconDirectory("\0\0\1\0\xFF\xFF"s);
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->count, 0xFFFF);
  EXPECT_TRUE(huge->entries.empty());
}

TEST(IconDirectoryTest, OtherBytesAreNoDirectory) {
  // In order: no bytes, a header one byte short, an unknown type, a nonzero first word and the
  // start of a RIFF file.
  for (const std::string& bytes : {""s, "\0\0\1\0\1"s, Directory(3, 1, 1), "\1\0\1\0\1\0"s, "RIFF....ACON"s}) {
    EXPECT_FALSE(ReadIconDirectory(bytes)) << bytes.size();
  }
}

}  // namespace
}  // namespace gfx
