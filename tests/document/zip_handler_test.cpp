/*
 * Checks packing and unpacking through PackPayload, UnpackPayload and the handler that wraps them
 * for texts and buffers. The handler works in place and reports failure by returning false,
 * leaving the input unchanged, whereas UnpackPayload throws. The packed form is compared byte for
 * byte with zlib's own output. Damaged data and data past the size limit fail, but a payload that
 * is merely cut short unpacks to what it holds.
 */
#include "document/zip_handler.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "document/zlib_stream.h"

namespace document {
namespace {

using namespace std::string_literals;

// The fixed seed gives the same bytes on each run, and such bytes hardly compress, so the packed
// form stays about as long as the input.
Bytes RandomBytes(size_t count) {
  std::mt19937 generator(11);
  Bytes bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// A zlib stream stores its checksum with the most significant byte first. The cast to unsigned
// char keeps bytes above 0x7f from being sign-extended over the higher bits.
uint32_t BigEndian32(const Bytes& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

class PayloadRoundTrip : public testing::TestWithParam<Bytes> {};

TEST_P(PayloadRoundTrip, TextGivesBackTheSameBytes) {
  TZipHandler handler;
  std::string errorText;
  Bytes text = GetParam();
  ASSERT_TRUE(handler.PackText(text, errorText));
  ASSERT_TRUE(handler.UnpackText(text, errorText));
  EXPECT_EQ(text, GetParam());
}

TEST_P(PayloadRoundTrip, BufferGivesBackTheSameBytes) {
  TZipHandler handler;
  std::string errorText;
  MemoryStream buffer(GetParam());
  ASSERT_TRUE(handler.PackBuffer(buffer, errorText));
  // Nothing seeks between the two calls, so packing and unpacking have to deal with the buffer's
  // position themselves.
  ASSERT_TRUE(handler.UnpackBuffer(buffer, errorText));
  EXPECT_EQ(buffer.Data(), GetParam());
}

// Packing must match a plain zlib compression at level 1 with the default window and memory
// level: header 78 01, deflate data, Adler-32 of the payload at the end.
TEST_P(PayloadRoundTrip, PackedFormIsPlainZlibAtTheFastestLevel) {
  const Bytes& data = GetParam();
  Bytes packed = PackPayload(data);
  // Two header bytes and four checksum bytes are the least a zlib stream can have; this also keeps
  // the reads below in range.
  ASSERT_GE(packed.size(), 6u);
  EXPECT_EQ(packed.substr(0, 2), "\x78\x01");
  // The inner call returns Adler-32's starting value, 1, which is also the checksum of the empty
  // payload.
  uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()),
                        static_cast<uInt>(data.size()));
  EXPECT_EQ(BigEndian32(packed, packed.size() - 4), adler);

  // compressBound gives the worst case, so compress2 cannot run out of room; it then sets length
  // to the size really used.
  Bytes expected(compressBound(static_cast<uLong>(data.size())), '\0');
  uLongf length = static_cast<uLongf>(expected.size());
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(expected.data()), &length,
                      reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                      1),
            Z_OK);
  expected.resize(length);
  EXPECT_EQ(packed, expected);
}

INSTANTIATE_TEST_SUITE_P(Payloads, PayloadRoundTrip,
                         testing::Values(""s, "a"s, "\0\r\n\xff\0"s, RandomBytes(200000),
                                         Bytes(1 << 20, 'z') + RandomBytes(70000)));

// Success overwrites both error texts with "Out of memory", the same text that a failure gives.
// Callers must therefore go by the returned bool, never by the text.
TEST(ZipHandler, LeavesOutOfMemoryAsTheLastErrorAfterSuccess) {
  TZipHandler handler;
  std::string errorText = "File not found";
  Bytes text = "card";
  ASSERT_TRUE(handler.PackText(text, errorText));
  EXPECT_EQ(errorText, "Out of memory");
  EXPECT_EQ(handler.LastError(), "Out of memory");
}

struct DamagedCase {
  const char* name;
  Bytes packed;
};

class NotUnpackable : public testing::TestWithParam<DamagedCase> {};

TEST_P(NotUnpackable, FailsAndLeavesTheBytesUnchanged) {
  TZipHandler handler(1 << 20);
  std::string errorText;
  const Bytes& packed = GetParam().packed;

  Bytes text = packed;
  EXPECT_FALSE(handler.UnpackText(text, errorText));
  EXPECT_EQ(text, packed);
  EXPECT_EQ(errorText, "Out of memory");

  MemoryStream buffer(packed);
  // Position 3 is neither the start nor the end, so the check below notices a failed unpacking
  // that rewinds the buffer or leaves it at its end.
  buffer.Seek(3);
  EXPECT_FALSE(handler.UnpackBuffer(buffer, errorText));
  EXPECT_EQ(buffer.Data(), packed);
  EXPECT_EQ(buffer.Position(), 3u);
}

Bytes WithBadChecksum() {
  Bytes packed = PackPayload(RandomBytes(3000));
  // The last byte belongs to the Adler-32. The deflate data stays intact, so the damage shows only
  // when the whole payload has been inflated.
  packed.back() ^= 0x55;
  return packed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotUnpackable,
    testing::Values(DamagedCase{"NotZlib", "this is not a zlib stream"},
                    DamagedCase{"BadChecksum", WithBadChecksum()},
                    // 1 MiB + 1 of zeros packs to about a kilobyte: past the limit of 1 MiB.
                    DamagedCase{"PastTheLimit", PackPayload(Bytes((1 << 20) + 1, '\0'))}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(ZipHandler, UnpacksUpToExactlyTheLimit) {
  TZipHandler handler(1 << 20);
  std::string errorText;
  // The limit is inclusive: 1,048,576 bytes pass here, and one byte more fails in the PastTheLimit
  // case.
  Bytes text = PackPayload(Bytes(1 << 20, '\0'));
  ASSERT_TRUE(handler.UnpackText(text, errorText));
  EXPECT_EQ(text.size(), 1u << 20);
}

TEST(UnpackPayload, BombFailsAtTheLimit) {
  Bytes bomb = PackPayload(Bytes(8 << 20, '\0'));
  MemoryStream source(bomb);
  try {
    UnpackPayload(source, 1 << 20);
    // Reached when no exception came. An exception of another type is not caught below and fails
    // the test as well.
    ADD_FAILURE() << "unpacked past the limit";
  } catch (const EDecompressionError&) {
  }
}

TEST(ZipHandler, CutShortPayloadUnpacksWhatItHolds) {
  const Bytes data = RandomBytes(300000);
  const Bytes packed = PackPayload(data);
  TZipHandler handler;
  std::string errorText;
  // The lengths cover no input, half a header, a bare header, a cut in the data and a missing last
  // checksum byte. Each must succeed with a prefix of the original, possibly an empty one for the
  // tiny inputs.
  for (size_t length : {size_t{0}, size_t{1}, size_t{2}, packed.size() / 3, packed.size() - 1}) {
    Bytes text = packed.substr(0, length);
    ASSERT_TRUE(handler.UnpackText(text, errorText)) << length;
    EXPECT_EQ(text, data.substr(0, text.size())) << length;
    if (length > 1000) {
      EXPECT_GT(text.size(), 0u);
    }
  }
}

TEST(ZipHandler, BytesAfterTheZlibStreamAreIgnored) {
  TZipHandler handler;
  std::string errorText;
  // The extra bytes start with a zlib header of their own, so they would be noticed if unpacking
  // went on to a second stream.
  Bytes text = PackPayload("greetings") + "\x78\x01 more bytes"s;
  ASSERT_TRUE(handler.UnpackText(text, errorText));
  EXPECT_EQ(text, "greetings");
}

TEST(ZipHandler, OneSharedInstanceUntilReleased) {
  TZipHandler* handler = ZipHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(ZipHandler(), handler);
  ReleaseZipHandler();
  // Compared with nullptr and not with the old pointer, since a new instance may be given the same
  // address.
  EXPECT_NE(ZipHandler(), nullptr);
  ReleaseZipHandler();
}

}  // namespace
}  // namespace document
