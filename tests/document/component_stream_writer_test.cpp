/*
 * Checks the exact bytes the component stream writer produces, and which properties it leaves out.
 * Most tests change one field of a sample component, write it, strip the fixed head and end, and
 * compare the rest with the entries of an untouched sample in which one value is replaced. The
 * remaining tests compare whole streams, check the two ways writing can fail, and walk the
 * published properties directly.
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

Bytes Written(const Component& component) {
  MemoryStream stream;
  // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
  // functions.
  EXPECT_TRUE(WriteComponentStream(stream, component));
  return stream.Data();
}

// The property entries of a TSample stream with an empty name.
Bytes SampleEntries(const TSample& sample) {
  // Only for samples with an empty name: the head is compared and cut off at a fixed length, and a
  // name would shift the entries.
  Bytes stream = Written(sample);
  Bytes head = Head("TSample");
  EXPECT_EQ(stream.substr(0, head.size()), head);
  EXPECT_EQ(stream.substr(stream.size() - 2), End());
  return stream.substr(head.size(), stream.size() - head.size() - 2);
}

// The entries that a new TSample writes, with value in place of the named property's (no
// entry when value is empty).
Bytes EntriesWith(const Bytes& name, const Bytes& value) {
  // Rows follow the order in which the writer emits the properties, because the result is compared
  // byte for byte. An empty value means that a new sample writes no entry for that property.
  const std::pair<Bytes, Bytes> initial[] = {
      {"Tag", ""},
      {"pCount", ""},
      {"pLevel", "\x02\x00"_b},
      {"pVisible", "\x08"},
      {"pShape", "\x07" + Short("sCircle")},
      {"pCaption", ""},
      {"pBlob", ""},
      {"pMargin", ""},
      {"pPositive", "\x02\x01"},
  };
  Bytes entries;
  // A name that is not in the table replaces nothing and raises no error, so a misspelt one yields
  // the untouched entries.
  for (const auto& [property, initialValue] : initial) {
    const Bytes& written = property == name ? value : initialValue;
    if (!written.empty()) entries += Short(property) + written;
  }
  return entries;
}

// The size adds up as 4 for the signature, 17 for the class name, 1 for the empty name, 2 for the
// property name, 1 for the type code, 31 for the text and 2 for the end: 58.
TEST(ComponentStreamWriter, IdentityRecordLayout) {
  TComponentString identity;
  identity.SetX(Bytes(30, 'v'));
  Bytes expected = StreamSignature() + Short("TComponentString") + Short("") + Short("X") + '\x06' +
                   Short(Bytes(30, 'v')) + End();
  EXPECT_EQ(expected.size(), 58u);
  EXPECT_EQ(Written(identity), expected);
}

struct IntegerCase {
  int32_t value;
  Bytes encoded;  // value code and payload; empty when no entry is written

  friend void PrintTo(const IntegerCase& c, std::ostream* out) { *out << c.value; }
};

class IntegerEncoding : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerEncoding, PicksTheSmallestCode) {
  TSample sample;
  sample.count = GetParam().value;
  EXPECT_EQ(SampleEntries(sample), EntriesWith("pCount", GetParam().encoded));
}

// Each pair straddles a limit of the signed ranges. 127 fits in one byte, but 128 needs two, since
// 0x80 alone would read as -128. kNoDefault itself is not written, whereas 0 is.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, IntegerEncoding,
    ::testing::Values(IntegerCase{0, "\x02\x00"_b}, IntegerCase{127, "\x02\x7F"},
                      IntegerCase{128, "\x03\x80\x00"_b}, IntegerCase{-128, "\x02\x80"},
                      IntegerCase{-129, "\x03\x7F\xFF"}, IntegerCase{32767, "\x03\xFF\x7F"},
                      IntegerCase{32768, "\x04\x00\x80\x00\x00"_b},
                      IntegerCase{-32768, "\x03\x00\x80"_b},
                      IntegerCase{-32769, "\x04\xFF\x7F\xFF\xFF"_b},
                      IntegerCase{INT32_MAX, "\x04\xFF\xFF\xFF\x7F"}, IntegerCase{kNoDefault, ""}));

// The field is an unsigned byte but integers are stored signed: 200 is 0xC8, which would read as
// -56 in one byte, so a zero byte follows.
TEST(ComponentStreamWriter, ByteAboveSignedRangeTakesTwoBytes) {
  TSample sample;
  sample.level = 200;
  EXPECT_EQ(SampleEntries(sample), EntriesWith("pLevel", "\x03\xC8\x00"_b));
}

// A short string has one length byte, so 255 is its limit; from 256 on, code 12 and a 32-bit
// length are used.
TEST(ComponentStreamWriter, TextSwitchesToLongStringAbove255Bytes) {
  TSample sample;
  sample.caption = Bytes(255, 'a');
  EXPECT_EQ(SampleEntries(sample), EntriesWith("pCaption", '\x06' + Short(Bytes(255, 'a'))));
  sample.caption = Bytes(256, 'b');
  EXPECT_EQ(SampleEntries(sample), EntriesWith("pCaption", '\x0C' + Le32(256) + Bytes(256, 'b')));
  sample.caption = "";
  EXPECT_EQ(SampleEntries(sample), EntriesWith("pCaption", ""));
}

TEST(ComponentStreamWriter, WritesEachKindAndSkipsWhatIsNotWritten) {
  TSample sample;
  sample.SetName("Ignored");  // Name is never written as a property
  sample.SetTag(0);
  sample.visible = false;  // booleans declare no default: written even when false
  sample.shape = Shape();
  sample.caption = "";
  sample.blob = "\0\1"_b;
  // Set but absent from the expected bytes, as is the margin, because 5 is its default.
  sample.scratch = 9;
  sample.margin = 5;

  MemoryStream stream;
  ASSERT_TRUE(WriteComponentStream(stream, sample));
  Bytes expected = StreamSignature() + Short("TSample") + Short("Ignored") + Short("pLevel") + '\x02' +
                   '\x00' + Short("pVisible") + '\x08' + Short("pShape") + '\x07' +
                   Short("sCircle") + Short("pBlob") + '\x0A' + Le32(2) + "\0\1"_b +
                   Short("pPositive") + "\x02\x01" + End();
  EXPECT_EQ(stream.Data(), expected);
}

TEST(ComponentStreamWriter, WritesTagOnlyWhenNotZeroAndDefaultsOnlyWhenDifferent) {
  TSample sample;
  sample.SetTag(-2);
  EXPECT_EQ(SampleEntries(sample), EntriesWith("Tag", "\x02\xFE"));
  sample.SetTag(0);
  sample.margin = 6;
  EXPECT_EQ(SampleEntries(sample), EntriesWith("pMargin", "\x02\x06"));
}

// The length byte allows no more than 255. The name is cut without an error, so it does not
// survive a round trip.
TEST(ComponentStreamWriter, CutsNamesLongerThan255Bytes) {
  TComponentString identity;
  identity.SetName(Bytes(300, 'n'));
  EXPECT_EQ(Written(identity), StreamSignature() + Short("TComponentString") + Short(Bytes(255, 'n')) + End());
}

TEST(ComponentStreamWriter, PictureHolderWritesDataOnlyForAnImage) {
  RawPicture picture;
  TPic holder(&picture);
  EXPECT_EQ(Written(holder), Head("TPic") + End());

  ASSERT_TRUE(picture.LoadImage("TBitmap", "BM123"));
  Bytes data = Short("TBitmap") + Le32(5) + "BM123";
  EXPECT_EQ(Written(holder),
            Head("TPic") + Short("pPic.Data") + '\x0A' + Le32(data.size()) + data + End());

  // A holder without a picture is valid and writes the same bytes as one whose picture is empty.
  holder.SetPic(nullptr);
  EXPECT_EQ(Written(holder), Head("TPic") + End());
}

TEST(ComponentStreamWriter, AppendsAtThePosition) {
  MemoryStream stream(Bytes("head"));
  // The stream starts at position 0, so without this the component would overwrite "head".
  stream.Seek(4);
  TComponentString identity;
  ASSERT_TRUE(WriteComponentStream(stream, identity));
  ASSERT_TRUE(WriteComponentStream(stream, identity));
  Bytes one = Head("TComponentString") + End();
  EXPECT_EQ(stream.Data(), "head" + one + one);
  EXPECT_EQ(stream.Position(), stream.Size());
}

// Enumerations are stored by name, so a value without one cannot be written and must fail.
TEST(ComponentStreamWriter, RefusesAnEnumerationValueWithoutAName) {
  TSample sample;
  sample.shape = static_cast<Shape>(7);
  MemoryStream stream;
  std::string error;
  EXPECT_FALSE(WriteComponentStream(stream, sample, error));
  EXPECT_EQ(error, kInvalidPropertyValue);
}

TEST(ComponentStreamWriter, ReportsAStreamThatRefusesBytes) {
  class FullStream : public MemoryStream {
   public:
    bool Write(const void*, size_t) override { return false; }
  } stream;
  std::string error;
  EXPECT_FALSE(WriteComponentStream(stream, TComponentString(), error));
  EXPECT_EQ(error, kStreamWriteError);
}

// The walk reports the object property pPic itself and then what lies inside it, with the path
// joined by a dot.
TEST(PublishedProperties, ListsEveryPropertyWithItsPathInheritedFirst) {
  RawPicture picture;
  TPic holder(&picture);
  std::vector<std::string> paths;
  ForEachPublishedProperty(holder, [&](const std::string& path, const Property&,
                                       const Persistent&) { paths.push_back(path); });
  EXPECT_EQ(paths, (std::vector<std::string>{"Name", "Tag", "pPic", "pPic.Data"}));
}

}  // namespace
}  // namespace document
