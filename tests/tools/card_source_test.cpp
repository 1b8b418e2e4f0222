// A card read back into its source makes the same card again; the source travels as a zip;
// a card page gives back the card it carries.
#include <gtest/gtest.h>

#include <zlib.h>

#include "page/card_page.h"
#include "tools/making/card_maker.h"
#include "tools/making/card_source_reading.h"
#include "tools/making/example_source.h"
#include "tools/making/zip_archive.h"

namespace making {
namespace {

// EXPECT_TRUE rather than ASSERT_TRUE, because a gtest ASSERT can return only from a void
// function. A failed make is reported and the caller goes on with whatever file was left.
std::string Made(const CardSource& source) {
  MadeCard made;
  std::string error;
  EXPECT_TRUE(MakeCard(source, {}, made, error)) << error;
  return made.file;
}

TEST(CardSource, ReadBackMakesTheSameCard) {
  // The inserted text starts with a comma and goes in before the manifest's last brace, so the
  // example must already hold a setting and end with the outer object's brace.
  CardSource example = ExampleSource();
  // Every kind of setting the example leaves to the frame style, written out.
  example.manifest.insert(example.manifest.rfind('}'),
                          ",\"bands\": [{\"inner\": \"red\", \"outer\": \"#00FF00\", \"width\": 3}],"
                          "\"fullScreen\": true, \"messageBorder\": true\n");
  const std::string card = Made(example);
  CardSource read;
  std::string error;
  ASSERT_TRUE(ReadCardSource(card, read, error)) << error;
  // Compares finished cards, not sources: the read manifest may be worded differently as long as
  // it makes the same bytes.
  EXPECT_EQ(Made(read), card);
  EXPECT_TRUE(read.files.contains("picture.bmp"));
  EXPECT_TRUE(read.files.contains("strips/0.bmp"));
}

TEST(CardSource, ReadsTheCardOfACardPage) {
  const std::string card = Made(ExampleSource());
  std::string page, error, carried;
  ASSERT_TRUE(card_page::MakeCardPage("<!DOCTYPE html>@TITLE@@CARD_NAME@<script id=\"card-data\">@CARD_DATA@"
                                      "</script>@LANGUAGE_DATA@@SOUND_DATA@",
                                      {"card.exe", card, "", ""}, page, error))
      << error;
  ASSERT_TRUE(card_page::CardFileOfPage(page, carried, error)) << error;
  EXPECT_EQ(carried, card);
  // The searched text is 11 characters long, so this overwrites the first four characters of the
  // carried data with a character that is no base64 digit.
  page.replace(page.find("card-data\">") + 11, 4, "!!!!");
  EXPECT_FALSE(card_page::CardFileOfPage(page, carried, error));
  CardSource read;
  EXPECT_FALSE(ReadCardSource("not a card at all", read, error));
  EXPECT_FALSE(error.empty());
}

// The central directory's entries, read back as an unzip does: names and CRC-checked contents.
TEST(ZipArchive, HoldsEachFileWhole) {
  const std::vector<ArchiveEntry> entries = {{"manifest.json", std::string(2000, '{')}, {"strips/0.bmp", "BM\x01\x02"}};
  std::string zip, error;
  ASSERT_TRUE(WriteZipArchive(entries, zip, error)) << error;
  // Zip stores numbers low byte first: the bytes 50 4B 05 06 read as 0x06054B50. The casts to
  // uint8_t keep bytes above 0x7F from turning negative.
  auto u16 = [&](size_t at) { return static_cast<uint8_t>(zip[at]) | static_cast<uint8_t>(zip[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  // The end record is 22 bytes long when the archive has no comment, so it is looked for at
  // exactly that distance from the end.
  const size_t end = zip.size() - 22;
  ASSERT_EQ(u32(end), 0x06054B50u);
  ASSERT_EQ(u16(end + 10), entries.size());
  size_t at = u32(end + 16);
  for (const auto& [name, bytes] : entries) {
    ASSERT_EQ(u32(at), 0x02014B50u);
    const size_t nameLength = u16(at + 28), local = u32(at + 42);
    EXPECT_EQ(zip.substr(at + 46, nameLength), name);
    // The data starts after the local header's 30 fixed bytes, its name and its extra field. Those
    // lengths come from the local header because they may differ from the directory's.
    const size_t packed = u32(at + 20), dataAt = local + 30 + u16(local + 26) + u16(local + 28);
    std::string unpacked(bytes.size(), '\0');
    if (u16(at + 10) == 8) {
      // Method 8 is deflate without zlib's own header, which the negative window size tells
      // inflate to expect. The output buffer has exactly the original size, so longer contents
      // would not reach Z_STREAM_END.
      z_stream stream{};
      inflateInit2(&stream, -MAX_WBITS);
      stream.next_in = reinterpret_cast<Bytef*>(zip.data() + dataAt);
      stream.avail_in = static_cast<uInt>(packed);
      stream.next_out = reinterpret_cast<Bytef*>(unpacked.data());
      stream.avail_out = static_cast<uInt>(unpacked.size());
      EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
      inflateEnd(&stream);
    } else {
      unpacked = zip.substr(dataAt, packed);
    }
    EXPECT_EQ(unpacked, bytes);
    EXPECT_EQ(u32(at + 16), crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    // Steps over the 46 fixed bytes and the name, 59 bytes for "manifest.json". The signature
    // check of the next round holds only if entries have no extra field or comment.
    at += 46 + nameLength;
  }
}

}  // namespace
}  // namespace making
