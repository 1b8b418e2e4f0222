/*
 * Checks the component stream reader on hand-built byte streams and on streams made by the writer.
 * A stream is a signature, a class name, a component name, property entries and two closing zeros;
 * the reader hands each entry to the matching property of the component it is given. The tests
 * cover what the format tolerates, where the stream position ends, what remains after a failure
 * and the exact error texts. Most go through a small helper that returns the outcome, the error
 * and the final position together.
 */
#include <gtest/gtest.h>

#include "document/component_stream.h"
#include "document/component_string.h"
#include "document/pic_holder.h"
#include "tests/document/sample_component.h"
#include "tests/document/stream_bytes.h"
#include "document/card_signature.h"

namespace document {
namespace {

using testing::Shape;
using testing::TSample;

// Short puts a length byte in front of the name. The value must already start with its type code.
Bytes Entry(const Bytes& name, const Bytes& value) { return Short(name) + value; }

// The component name is left empty, which is why the wrapped errors below name the class TSample
// instead.
Bytes SampleStream(const Bytes& entries) { return Head("TSample") + entries + End(); }

struct ReadResult {
  bool ok;
  std::string error;
  // Where the reader left the stream, which shows whether it took more or fewer bytes than the
  // component occupies.
  uint64_t position;
};

ReadResult Read(const Bytes& bytes, Component& component) {
  MemoryStream stream{Bytes(bytes)};
  std::string error;
  bool ok = ReadComponentStream(stream, component, error);
  return {ok, error, stream.Position()};
}

// The values are picked to need the wider encodings: -70000 does not fit in 16 bits, a caption of
// 70000 bytes needs a long string, and the blob holds zero bytes that must not end it. The margin
// differs from its default of 5, or it would not be written at all.
TEST(ComponentStreamReader, RoundTripsEveryKind) {
  RawPicture picture;
  ASSERT_TRUE(picture.LoadImage("TJPEGImage", "\xFF\xD8jpeg"_b));
  TSample written;
  written.SetName("Card_1");
  written.SetTag(-70000);
  written.count = -5;
  written.level = 255;
  written.visible = true;
  written.shape = Shape::Triangle;
  written.caption = Bytes(70000, '\xE9');
  written.blob = "\0\xFF\0"_b;
  written.margin = 4;
  written.picture = &picture;
  MemoryStream stream;
  ASSERT_TRUE(WriteComponentStream(stream, written));

  RawPicture readPicture;
  TSample read;
  // The picture belongs to the test; the reader fills the one that is attached, so it must be set
  // before reading.
  read.picture = &readPicture;
  // Writing leaves the position at the end, so the stream has to be rewound before it is read.
  stream.Seek(0);
  std::string error;
  ASSERT_TRUE(ReadComponentStream(stream, read, error)) << error;
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(read.Name(), "Card_1");
  EXPECT_EQ(read.Tag(), -70000);
  EXPECT_EQ(read.count, -5);
  EXPECT_EQ(read.level, 255);
  EXPECT_TRUE(read.visible);
  EXPECT_EQ(read.shape, Shape::Triangle);
  EXPECT_EQ(read.caption, written.caption);
  EXPECT_EQ(read.blob, written.blob);
  EXPECT_EQ(read.margin, 4);
  EXPECT_EQ(readPicture.ImageClassName(), "TJPEGImage");
  EXPECT_EQ(readPicture.ImageFile(), picture.ImageFile());
}

// A property may occur twice. Each entry runs its setter, so the later one wins: pVisible is true
// through code 9, then false through code 8.
TEST(ComponentStreamReader, RunsSettersInStreamOrder) {
  TSample sample;
  Bytes stream = SampleStream(Entry("pVisible", "\x09") + Entry("pCount", "\x02\x01") +
                              Entry("pVisible", "\x08") + Entry("pLevel", "\x02\x02"));
  ASSERT_TRUE(Read(stream, sample).ok);
  EXPECT_EQ(sample.setterCalls,
            (std::vector<std::string>{"pVisible", "pCount", "pVisible", "pLevel"}));
  EXPECT_FALSE(sample.visible);
}

// The class name in the stream need not match the component. 0xF2 is an optional prefix that must
// be followed by an integer, here 5. Left and top are accepted in any letter case, though they set
// nothing checked here. The bytes 00 80 are 0x8000, which is -32768 as a signed 16-bit value, and
// the caption has no entry, so it keeps its text.
TEST(ComponentStreamReader, AcceptsWhatTheFormatAllows) {
  TSample sample;
  sample.caption = "kept";
  Bytes stream = StreamSignature() + "\xF2\x02\x05"_b + Short("TSomethingElse") + Short("") +
                 Entry("PCOUNT", "\x03\x00\x80"_b) +          // any letter case, 16-bit
                 Entry("pLevel", "\x04\xFF\x01\x00\x00"_b) +  // low 8 bits of 0x1FF
                 Entry("pVisible", "\x07" + Short("tRUE")) +  // a boolean by name
                 Entry("pShape", "\x07" + Short("SSQUARE")) + Entry("Left", "\x02\x10") +
                 Entry("top", "\x04\x00\x00\x01\x00"_b) + Entry("pBlob", "\x0A" + Le32(0)) + End();
  ReadResult result = Read(stream, sample);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(sample.count, -32768);
  EXPECT_EQ(sample.level, 0xFF);
  EXPECT_TRUE(sample.visible);
  EXPECT_EQ(sample.shape, Shape::Square);
  EXPECT_EQ(sample.caption, "kept");
  EXPECT_EQ(result.position, stream.size());
}

TEST(ComponentStreamReader, ReadsBackToBackStreamsAndStopsAfterTheLastZero) {
  TComponentString first;
  // The reader fetches more than it needs, so it must put the position back to the end of the
  // component. Otherwise the second read would start in the wrong place.
  first.SetX(Bytes(5000, 'x'));  // longer than one read-ahead block
  TComponentString second;
  second.SetX("second");
  MemoryStream stream;
  ASSERT_TRUE(WriteComponentStream(stream, first));
  uint64_t firstEnd = stream.Position();
  ASSERT_TRUE(WriteComponentStream(stream, second));
  // Four bytes that belong to no component; they must be left unread after the second one.
  stream.Write("tail", 4);

  stream.Seek(0);
  TComponentString a;
  TComponentString b;
  std::string error;
  ASSERT_TRUE(ReadComponentStream(stream, a, error)) << error;
  EXPECT_EQ(stream.Position(), firstEnd);
  ASSERT_TRUE(ReadComponentStream(stream, b, error)) << error;
  EXPECT_EQ(stream.Position(), stream.Size() - 4);
  EXPECT_EQ(a.X(), first.X());
  EXPECT_EQ(b.X(), "second");
}

// The name in the stream replaces the old one even when it is empty. A leading underscore and
// later digits are valid.
TEST(ComponentStreamReader, TakesTheStreamsComponentName) {
  TComponentString identity;
  identity.SetName("Old");
  ASSERT_TRUE(Read(StreamSignature() + Short("T") + Short("_New9") + End(), identity).ok);
  EXPECT_EQ(identity.Name(), "_New9");
  ASSERT_TRUE(Read(Head("T") + End(), identity).ok);
  EXPECT_EQ(identity.Name(), "");
}

TEST(ComponentStreamReader, RenamesANameInUse) {
  MemoryStream stream(StreamSignature() + Short("T") + Short("Card") + End());
  TComponentString identity;
  std::string error;
  // Both the name in the stream and the first numbered choice are taken, so the reader goes on to
  // Card_2.
  auto inUse = [](std::string_view name) { return name == "Card" || name == "Card_1"; };
  ASSERT_TRUE(ReadComponentStream(stream, identity, error, inUse));
  EXPECT_EQ(identity.Name(), "Card_2");
}

// Entries are applied as they are read and are not undone. pCount keeps its 3, while pLevel comes
// after the unknown property and is never reached. A caller that needs all or nothing must read
// into a spare component.
TEST(ComponentStreamReader, KeepsWhatWasReadBeforeAFailure) {
  TSample sample;
  Bytes stream = SampleStream(Entry("pCount", "\x02\x03") + Entry("pNothing", "\x02\x01") +
                              Entry("pLevel", "\x02\x04"));
  EXPECT_FALSE(Read(stream, sample).ok);
  EXPECT_EQ(sample.count, 3);
  EXPECT_EQ(sample.level, 0);
}

TEST(ComponentStreamReader, PictureHolderFillsThePicture) {
  RawPicture picture;
  TPic holder(&picture);
  // The binary value has a layout of its own: the image class name, a 32-bit file size and the
  // file. Here that is 8 + 4 + 4, or 16 bytes. The property path matches in any letter case.
  Bytes data = Short("TBitmap") + Le32(4) + "BMxy";
  ASSERT_TRUE(
      Read(Head("TPic") + Entry("PPIC.DATA", "\x0A" + Le32(data.size()) + data) + End(), holder)
          .ok);
  EXPECT_EQ(picture.ImageClassName(), "TBitmap");
  EXPECT_EQ(picture.ImageFile(), "BMxy");
}

struct ErrorCase {
  // Also serves as the test name, so it must be unique and hold only characters that GoogleTest
  // allows there.
  const char* label;
  Bytes stream;
  std::string error;

  // Makes GoogleTest print the label in place of the raw stream bytes.
  friend void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.label; }
};

class ReadErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadErrors, FailWithTheirText) {
  RawPicture picture;
  TSample sample;
  // Without an attached picture the pPic paths could not be followed to the errors the cases
  // expect.
  sample.picture = &picture;
  ReadResult result = Read(GetParam().stream, sample);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, GetParam().error);
}

// Failures inside a property carry its full path as the stream spells it; failures in the stream's
// frame, such as the signature or a name cut short, come without this prefix.
std::string Wrapped(const std::string& property, const std::string& reason) {
  return "Error reading TSample." + property + ": " + reason;
}

// Code 1 opens a list and a zero closes it, so this is a list inside a list to the given depth.
Bytes Nested(int depth) { return Bytes(depth, '\x01') + Bytes(depth, '\0'); }

// An unknown property's value is skipped before the error is chosen: a complete value ends in
// "does not exist", but one that claims 1000 bytes it lacks ends in a read error. The 100000
// nested lists must be skipped without exhausting the stack. Huge lengths with no data behind them
// must fail as read errors too. NoEndOfChildren keeps the first closing zero and drops the second.
// RejectedBySetter sends 0xFF, which is -1. PictureDataTooShort has a consistent outer size of 8 +
// 4, but its inner size claims nine file bytes that are not there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrors,
    ::testing::Values(
        ErrorCase{"Signature", "TPF1" + Short("TSample") + Short("") + End(), kInvalidStreamFormat},
        ErrorCase{"Empty", "", kStreamReadError},
        ErrorCase{"ShortName", StreamSignature() + Short("TSample") + "\x05" + "ab", kStreamReadError},
        ErrorCase{"NoEndOfChildren", SampleStream("").substr(0, Head("TSample").size() + 1),
                  kStreamReadError},
        ErrorCase{"InvalidName", StreamSignature() + Short("TSample") + Short("9Lives") + End(),
                  "'9Lives' is not a valid component name"},
        ErrorCase{"InvalidNameProperty", SampleStream(Entry("Name", "\x06" + Short("a b"))),
                  Wrapped("Name", "'a b' is not a valid component name")},
        ErrorCase{"PrefixWithoutInteger", StreamSignature() + "\xF2\x06" + Short("x"), kInvalidPropertyValue},
        ErrorCase{"Child", Head("TSample") + '\0' + Short("TChild") + Short("") + End() + '\0',
                  "Class TChild not found"},
        ErrorCase{"Unknown", SampleStream(Entry("pNothing", "\x06" + Short("abc"))),
                  Wrapped("pNothing", kPropertyDoesNotExist)},
        ErrorCase{"UnknownInObject", SampleStream(Entry("pPic.Width", "\x02\x01")),
                  Wrapped("pPic.Width", kPropertyDoesNotExist)},
        ErrorCase{"UnknownStep", SampleStream(Entry("pNothing.Data", "\x02\x01")),
                  Wrapped("pNothing.Data", kPropertyDoesNotExist)},
        ErrorCase{"LeftOnAnObject", SampleStream(Entry("pPic.Left", "\x02\x01")),
                  Wrapped("pPic.Left", kPropertyDoesNotExist)},
        ErrorCase{"PathThroughInteger", SampleStream(Entry("pCount.Data", "\x02\x01")),
                  Wrapped("pCount.Data", kInvalidPropertyPath)},
        ErrorCase{"PathThroughNothing", SampleStream(Entry("pPic..Data", "\x02\x01")),
                  Wrapped("pPic..Data", kPropertyDoesNotExist)},
        ErrorCase{"TextForInteger", SampleStream(Entry("pCount", "\x06" + Short("1"))),
                  Wrapped("pCount", kInvalidPropertyValue)},
        ErrorCase{"IdentForText", SampleStream(Entry("pCaption", "\x07" + Short("a"))),
                  Wrapped("pCaption", kInvalidPropertyValue)},
        ErrorCase{"StringForBinary", SampleStream(Entry("pBlob", "\x06" + Short("a"))),
                  Wrapped("pBlob", kInvalidPropertyValue)},
        ErrorCase{"IntegerForBoolean", SampleStream(Entry("pVisible", "\x02\x01")),
                  Wrapped("pVisible", kInvalidPropertyValue)},
        ErrorCase{"NilForBoolean", SampleStream(Entry("pVisible", "\x0D")),
                  Wrapped("pVisible", kInvalidPropertyValue)},
        ErrorCase{"UnknownEnumName", SampleStream(Entry("pShape", "\x07" + Short("sOval"))),
                  Wrapped("pShape", kInvalidPropertyValue)},
        ErrorCase{"TextForLeft", SampleStream(Entry("Left", "\x06" + Short("1"))),
                  Wrapped("Left", kInvalidPropertyValue)},
        ErrorCase{"RejectedBySetter", SampleStream(Entry("pPositive", "\x02\xFF")),
                  Wrapped("pPositive", kInvalidPropertyValue)},
        ErrorCase{"ReadOnly", SampleStream(Entry("pFixed", "\x02\x01")),
                  Wrapped("pFixed", kPropertyIsReadOnly)},
        ErrorCase{"ObjectValue", SampleStream(Entry("pPic", "\x0D")),
                  Wrapped("pPic", kPropertyIsReadOnly)},
        ErrorCase{"HugeLongString", SampleStream(Entry("pCaption", "\x0C" + Le32(0x7FFFFFFF))),
                  Wrapped("pCaption", kStreamReadError)},
        ErrorCase{"HugeBinary", SampleStream(Entry("pBlob", "\x0A" + Le32(0xFFFFFFFF))),
                  Wrapped("pBlob", kStreamReadError)},
        ErrorCase{"LongStringOneShort",
                  Head("TSample") + Entry("pCaption", "\x0C" + Le32(3) + "ab"),
                  Wrapped("pCaption", kStreamReadError)},
        ErrorCase{"CutInsideValue", Head("TSample") + Entry("pCount", "\x04\x01\x02"),
                  Wrapped("pCount", kStreamReadError)},
        ErrorCase{"SkippedValueTooLong", SampleStream(Entry("pNothing", "\x0A" + Le32(1000))),
                  Wrapped("pNothing", kStreamReadError)},
        ErrorCase{"SkippedDeepNesting", SampleStream(Entry("pNothing", Nested(100000))),
                  Wrapped("pNothing", kPropertyDoesNotExist)},
        ErrorCase{"SkippedCollection",
                  SampleStream(Entry("pNothing", "\x0E\x02\x00\x01"_b + Entry("a", "\x02\x01") +
                                                     Bytes(3, '\0'))),
                  Wrapped("pNothing", kPropertyDoesNotExist)},
        ErrorCase{"PictureDataTooShort",
                  SampleStream(Entry("pPic.Data", "\x0A" + Le32(12) + Short("TBitmap") + Le32(9))),
                  Wrapped("pPic.Data", kStreamReadError)},
        ErrorCase{"PictureDataEmpty", SampleStream(Entry("pPic.Data", "\x0A" + Le32(0))),
                  Wrapped("pPic.Data", kStreamReadError)}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.label; });

// Once the stream has given the component a name, errors use it in place of the class name.
TEST(ComponentStreamReader, NamesTheComponentInWrappedErrors) {
  TSample sample;
  Bytes stream = StreamSignature() + Short("TSample") + Short("Sender") + Entry("pFixed", "\x02\x01") + End();
  EXPECT_EQ(Read(stream, sample).error, "Error reading Sender.pFixed: Property is read-only");
}

TEST(ComponentStreamReader, AStreamCutAnywhereFailsWithAReadError) {
  RawPicture picture;
  ASSERT_TRUE(picture.LoadImage("TBitmap", "BM"));
  TSample written;
  // 70000 takes a four-byte integer and 300 characters take a long string, so some cuts fall
  // inside a length or a number and not just between entries.
  written.count = 70000;
  written.caption = Bytes(300, 'c');
  written.visible = true;
  written.blob = "blob";
  written.picture = &picture;
  MemoryStream whole;
  ASSERT_TRUE(WriteComponentStream(whole, written));
  // Tries each proper prefix, from the empty stream to one that lacks only the last closing zero.
  // The full length is left out because it reads correctly.
  for (size_t length = 0; length < whole.Size(); ++length) {
    // A fresh component and picture for each cut, since a failed read leaves behind what it had
    // already set.
    TSample read;
    RawPicture readPicture;
    read.picture = &readPicture;
    ReadResult result = Read(whole.Data().substr(0, length), read);
    EXPECT_FALSE(result.ok) << length;
    // Only the end is compared: a cut inside a property gives the wrapped text, and one in the
    // header gives the bare text.
    EXPECT_TRUE(result.error.ends_with(kStreamReadError)) << length << ": " << result.error;
  }
}

}  // namespace
}  // namespace document
