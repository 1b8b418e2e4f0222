/*
 * Checks the compressing and decompressing streams that sit on top of another stream. Compress and
 * Decompress drive the two for the other tests: the first must finish before its output is
 * complete, the second reads until it gets zero bytes. The tests fix what seeking may do, how the
 * streams keep their own place in the underlying one, and that damaged data throws while data cut
 * short simply ends.
 */
#include "document/zlib_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <string>

namespace document {
namespace {

using namespace std::string_literals;

Bytes RandomBytes(size_t count, unsigned seed = 7) {
  std::mt19937 generator(seed);
  Bytes bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

Bytes Compress(const Bytes& data, CompressionLevel level = CompressionLevel::Fastest) {
  MemoryStream packed;
  TCompressionStream compressor(level, packed);
  compressor.Write(data.data(), data.size());
  // Compressed bytes are held back until the stream is finished, so reading packed before this
  // call would give an incomplete stream.
  compressor.Finish();
  return packed.Data();
}

// Reads until a call returns 0. A call may return fewer bytes than asked for, so just the bytes
// obtained are appended, not the whole buffer.
Bytes ReadAll(TDecompressionStream& stream, size_t piece) {
  Bytes result;
  Bytes buffer(piece, '\0');
  while (size_t got = stream.Read(buffer.data(), piece)) result.append(buffer, 0, got);
  return result;
}

Bytes Decompress(const Bytes& packed) {
  MemoryStream source(packed);
  TDecompressionStream stream(source);
  return ReadAll(stream, 1000);
}

// Passes when the operation throws Error with exactly this text. Another exception type is not
// caught here and fails the test.
template <typename Error>
void ExpectFailure(const std::function<void()>& operation, const char* text) {
  try {
    operation();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), text);
  }
}

struct LevelCase {
  CompressionLevel level;
  int zlibLevel;
  // The second zlib header byte makes the first two, read as one number, divisible by 31: 0x7801
  // is 31 × 991 and 0x789c is 31 × 996. It also hints at the level, but None and Fastest share
  // 0x01, so zlibLevel is checked separately.
  unsigned char secondHeaderByte;
};

class CompressionLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(CompressionLevels, MapToZlibLevelsAndRoundTrip) {
  const LevelCase& c = GetParam();
  EXPECT_EQ(ZlibLevel(c.level), c.zlibLevel);
  Bytes data = RandomBytes(1000) + Bytes(5000, 'x');
  Bytes packed = Compress(data, c.level);
  ASSERT_GE(packed.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(packed[1]), c.secondHeaderByte);
  EXPECT_EQ(Decompress(packed), data);
}

INSTANTIATE_TEST_SUITE_P(Table, CompressionLevels,
                         testing::Values(LevelCase{CompressionLevel::None, 0, 0x01},
                                         LevelCase{CompressionLevel::Fastest, 1, 0x01},
                                         LevelCase{CompressionLevel::Default, -1, 0x9c},
                                         LevelCase{CompressionLevel::Best, 9, 0xda}));

TEST(CompressionStream, ManySmallWritesSpanningSeveralBuffers) {
  // Random bytes barely shrink, so the output fills several buffers too, and the extra 123 bytes
  // leave the last one partly full.
  Bytes data = RandomBytes(3 * TCustomZlibStream::kBufferSize + 123);
  MemoryStream packed;
  {
    // The inner scope ends the compressor before packed is read. The destination is declared
    // outside because the destructor still writes to it.
    TCompressionStream compressor(CompressionLevel::Fastest, packed);
    for (size_t at = 0; at < data.size(); at += 777) {
      compressor.Write(data.data() + at, std::min<size_t>(777, data.size() - at));
    }
    // The position counts the bytes written in, not the compressed bytes that came out.
    EXPECT_EQ(compressor.Position(), data.size());
  }  // finished by the destructor
  EXPECT_EQ(Decompress(packed.Data()), data);
}

TEST(CompressionStream, WritesWhereItStartedEvenWhenTheDestinationWasMoved) {
  MemoryStream destination("head"s);
  destination.Seek(4);
  TCompressionStream compressor(CompressionLevel::Fastest, destination);
  compressor.Write("payload", 7);
  // Moves the destination behind the compressor's back. Finish must return to the compressor's own
  // place after "head", or the output would overwrite those four bytes.
  destination.Seek(0);
  compressor.Finish();
  Bytes bytes = destination.Data();
  EXPECT_EQ(bytes.substr(0, 4), "head");
  EXPECT_EQ(Decompress(bytes.substr(4)), "payload");
}

TEST(CompressionStream, OnlyWritesAndAsksForThePosition) {
  MemoryStream destination;
  TCompressionStream compressor(CompressionLevel::Fastest, destination);
  compressor.Write("abc", 3);
  // Three bytes are written, so 3 is the current position and the seek moves nothing. Seeking to 0
  // below would move and is refused.
  EXPECT_TRUE(compressor.Seek(3));
  char buffer[4];
  ExpectFailure<ECompressionError>([&] { compressor.Read(buffer, 4); }, "Invalid stream operation");
  ExpectFailure<ECompressionError>([&] { compressor.Seek(0); }, "Invalid stream operation");
}

TEST(DecompressionStream, AnyPieceSizeGivesTheSameBytes) {
  Bytes data = RandomBytes(100000) + Bytes(200000, '\0');
  Bytes packed = Compress(data);
  // The pieces range from single bytes to a request larger than the whole 300,000 bytes.
  for (size_t piece : {1u, 1000u, 65536u, 1000000u}) {
    MemoryStream source(packed);
    TDecompressionStream stream(source);
    EXPECT_EQ(ReadAll(stream, piece), data) << piece;
  }
}

TEST(DecompressionStream, SeeksForwardAndRestartsAtItsOwnStart) {
  Bytes data = RandomBytes(10000);
  MemoryStream source("prefix"s + Compress(data));
  // The compressed data starts at 6, after "prefix". That becomes the stream's position 0, so the
  // later Seek(0) must return there and not to the start of the source.
  source.Seek(6);
  TDecompressionStream stream(source);
  ASSERT_TRUE(stream.Seek(4000));
  char byte;
  ASSERT_EQ(stream.Read(&byte, 1), 1u);
  EXPECT_EQ(byte, data[4000]);
  // The stream now stands at 4001. Inflating works forwards, so going back to 10 is refused;
  // position 0 is allowed because it starts again from the beginning.
  ExpectFailure<EDecompressionError>([&] { stream.Seek(10); }, "Invalid stream operation");

  ASSERT_TRUE(stream.Seek(0));
  EXPECT_EQ(stream.Position(), 0u);
  EXPECT_EQ(ReadAll(stream, 333), data);
  // There are just 10,000 bytes. A forward seek past the end returns false instead of throwing.
  EXPECT_FALSE(stream.Seek(20000));
}

TEST(DecompressionStream, RejectsWrites) {
  MemoryStream source(Compress("abc"));
  TDecompressionStream stream(source);
  ExpectFailure<EDecompressionError>([&] { stream.Write("x", 1); }, "Invalid stream operation");
}

TEST(DecompressionStream, StopsAtTheEndOfTheZlibStream) {
  MemoryStream source(Compress("payload") + "trailing bytes");
  TDecompressionStream stream(source);
  EXPECT_EQ(ReadAll(stream, 3), "payload");
}

TEST(DecompressionStream, SourceCutShortEndsTheData) {
  Bytes data = RandomBytes(50000);
  Bytes packed = Compress(data);
  // The cut also removes the checksum, so the end of the source counts as the end of the data and
  // not as damage.
  Bytes got = Decompress(packed.substr(0, packed.size() / 2));
  EXPECT_GT(got.size(), 0u);
  EXPECT_EQ(got, data.substr(0, got.size()));
}

TEST(DecompressionStream, DamagedDataFails) {
  Bytes packed = Compress(RandomBytes(5000));
  packed[packed.size() - 1] ^= 1;  // Adler-32 no longer matches
  ExpectFailure<EDecompressionError>([&] { Decompress(packed); }, "error");
  // Here the header is already wrong, unlike above, where the checksum at the end is.
  ExpectFailure<EDecompressionError>([&] { Decompress("not a zlib stream"); }, "error");
}

TEST(DecompressionStream, PresetDictionaryFailsInsteadOfWaiting) {
  Bytes data = "greetings";
  z_stream zlib{};
  ASSERT_EQ(deflateInit(&zlib, 1), Z_OK);
  // Must come after deflateInit and before the first deflate. It marks the stream as needing a
  // dictionary, and inflate then stops without output until one is supplied; a reading loop that
  // ignored this would never end.
  ASSERT_EQ(deflateSetDictionary(&zlib, reinterpret_cast<const Bytef*>("greet"), 5), Z_OK);
  Bytes packed(100, '\0');
  zlib.next_in = reinterpret_cast<Bytef*>(data.data());
  zlib.avail_in = static_cast<uInt>(data.size());
  zlib.next_out = reinterpret_cast<Bytef*>(packed.data());
  zlib.avail_out = static_cast<uInt>(packed.size());
  // 100 bytes are ample for a nine-byte text, so a single call finishes the stream.
  ASSERT_EQ(deflate(&zlib, Z_FINISH), Z_STREAM_END);
  packed.resize(zlib.total_out);
  deflateEnd(&zlib);
  ExpectFailure<EDecompressionError>([&] { Decompress(packed); }, "error");
}

}  // namespace
}  // namespace document
