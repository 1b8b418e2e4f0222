// Our component streams against the Free Pascal runtime's converters between the binary
// stream format and its text form: what we write must read back there property by property,
// and what it writes from a text must load here.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "document/component_stream.h"
#include "document/component_string.h"
#include "document/pic_holder.h"
#include "tests/document/sample_component.h"

// POSIX leaves this declaration to the program; it hands the converter our own environment.
extern char** environ;

namespace document {
namespace {

using testing::Shape;
using testing::TSample;

// How the text form spells a value: a plain number or word, a quoted string, or hex bytes in
// braces.
enum class ValueForm { Literal, Text, Binary };

struct TextEntry {
  std::string name;
  ValueForm form;
  Bytes value;  // the bytes of a text or binary value, else the literal as written

  bool operator==(const TextEntry&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const TextEntry& e) {
    return out << e.name << " = " << ::testing::PrintToString(e.value);
  }
};

struct ObjectText {
  std::string header;  // what follows "object "
  std::vector<TextEntry> entries;
};

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/" + name; }

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs the converter ("totext" or "tobinary") from one bytes to the other.
Bytes Convert(const char* direction, const Bytes& input) {
  // The files carry the test's name so that tests do not overwrite each other's; a test that
  // converts repeatedly reuses its pair.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string in = TempPath(name + ".in");
  std::string out = TempPath(name + ".out");
  WriteFile(in, input);
  // A leftover output from an earlier run must not pass for this one's result if the converter
  // fails.
  std::remove(out.c_str());
  const char* argv[] = {OBJECT_CONVERTER, direction, in.c_str(), out.c_str(), nullptr};
  pid_t pid;
  // Stays -1 when the process cannot be started, so the one check below catches both a failed
  // start and a failing exit.
  int status = -1;
  if (posix_spawn(&pid, OBJECT_CONVERTER, nullptr, nullptr, const_cast<char**>(argv), environ) ==
      0) {
    waitpid(pid, &status, 0);
  }
  EXPECT_EQ(status, 0) << "converter failed";
  return ReadFile(out);
}

// Decodes a text value: quoted parts ('' inside stands for ') and #nnn byte codes.
Bytes DecodeTextValue(std::string_view literal) {
  // For example, 'd''e'#1 gives four bytes: d, a single quote and e from the quoted part, then the
  // byte 1 from the code.
  Bytes bytes;
  size_t i = 0;
  while (i < literal.size()) {
    if (literal[i] == '\'') {
      for (++i; i < literal.size(); ++i) {
        if (literal[i] == '\'') {
          if (i + 1 < literal.size() && literal[i + 1] == '\'') {
            bytes += '\'';
            ++i;
          } else {
            break;
          }
        } else {
          bytes += literal[i];
        }
      }
      // Steps over the closing quote; when the text ends without one, i merely passes the end and
      // the loop stops.
      ++i;
    } else if (literal[i] == '#') {
      // Skips the # and then finds the end of the digits, so #13#10 reads as two codes, 13 and 10.
      size_t end = ++i;
      while (end < literal.size() && std::isdigit(static_cast<unsigned char>(literal[end]))) ++end;
      bytes += static_cast<char>(std::stoi(std::string(literal.substr(i, end - i))));
      i = end;
    } else {
      ++i;  // spaces and the "+" that joins continued lines
    }
  }
  return bytes;
}

Bytes DecodeHex(const std::string& hex) {
  Bytes bytes;
  // Takes two digits a step, so 00FF10 gives three bytes; an odd digit at the end is left out.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string Trimmed(const std::string& line) {
  size_t first = line.find_first_not_of(' ');
  size_t last = line.find_last_not_of(" \r");
  return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

// Reads one flat object: the header line, then a name and value at a time until the first "end".
// The header line of a nested object has no " = " and is reported as unexpected.
ObjectText ParseObjectText(const Bytes& text) {
  ObjectText object;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("object ")) << line;
  object.header = Trimmed(line.substr(7));
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    if (line == "end") break;
    size_t equals = line.find(" = ");
    if (equals == std::string::npos) {
      ADD_FAILURE() << "unexpected line: " << line;
      continue;
    }
    TextEntry entry{line.substr(0, equals), ValueForm::Literal, line.substr(equals + 3)};
    if (entry.value == "{") {
      // The hex digits may run over several lines; they are joined first, so that the decoder sees
      // them as one run of pairs.
      std::string hex;
      while (std::getline(lines, line) && Trimmed(line) != "}") hex += Trimmed(line);
      entry.form = ValueForm::Binary;
      entry.value = DecodeHex(hex);
    } else if (entry.value[0] == '\'' || entry.value[0] == '#') {
      // A long string continues on the next line after a "+"; the joined text keeps those signs,
      // and DecodeTextValue skips them.
      std::string literal = entry.value;
      while (literal.ends_with("+") && std::getline(lines, line)) literal += Trimmed(line);
      entry.form = ValueForm::Text;
      entry.value = DecodeTextValue(literal);
    }
    object.entries.push_back(entry);
  }
  return object;
}

ObjectText WrittenAsText(const Component& component) {
  MemoryStream stream;
  EXPECT_TRUE(WriteComponentStream(stream, component));
  return ParseObjectText(Convert("totext", stream.Data()));
}

TextEntry Literal(std::string name, std::string value) {
  return {std::move(name), ValueForm::Literal, std::move(value)};
}
TextEntry Text(std::string name, Bytes value) {
  return {std::move(name), ValueForm::Text, std::move(value)};
}
TextEntry Binary(std::string name, Bytes value) {
  return {std::move(name), ValueForm::Binary, std::move(value)};
}

TEST(ComponentStreamConformance, IdentityRecordReadsAsText) {
  TComponentString identity;
  identity.SetX("0123456789abcdefghijklmnopqrst");
  ObjectText object = WrittenAsText(identity);
  EXPECT_EQ(object.header, "TComponentString");
  EXPECT_EQ(object.entries, std::vector<TextEntry>{Text("X", "0123456789abcdefghijklmnopqrst")});
}

TEST(ComponentStreamConformance, EveryKindReadsAsTextInOrder) {
  RawPicture picture;
  ASSERT_TRUE(picture.LoadImage("TBitmap", "BM\x01\x02"));
  TSample sample;
  sample.SetName("Sample_2");
  sample.SetTag(-70000);
  sample.count = 2147483647;
  sample.level = 200;
  sample.visible = true;
  sample.shape = Shape::Triangle;
  // Over 255 bytes long, with a line break, a quote, a control byte and a byte above 127, so both
  // a long length and the escapes of the text form are exercised.
  sample.caption = Bytes(300, 'c') + "\r\n'\x01\xE9";
  sample.blob = Bytes("\x00\xFF\x10", 3);
  sample.margin = -129;
  sample.positive = 0;
  sample.picture = &picture;

  ObjectText object = WrittenAsText(sample);
  EXPECT_EQ(object.header, "Sample_2: TSample");
  // The data is a length byte, the seven letters of the class name, the image size as four
  // little-endian bytes, and then the image itself.
  Bytes pictureData = "\x07TBitmap" + Bytes("\x04\x00\x00\x00", 4) + "BM\x01\x02";
  EXPECT_EQ(object.entries, (std::vector<TextEntry>{
                                Literal("Tag", "-70000"),
                                Literal("pCount", "2147483647"),
                                Literal("pLevel", "200"),
                                Literal("pVisible", "True"),
                                Literal("pShape", "sTriangle"),
                                Text("pCaption", sample.caption),
                                Binary("pBlob", sample.blob),
                                Literal("pMargin", "-129"),
                                Literal("pPositive", "0"),
                                Binary("pPic.Data", pictureData),
                            }));
}

TEST(ComponentStreamConformance, IntegerSizesReadAsText) {
  // The values lie on both sides of the one-byte and two-byte limits. INT32_MIN is left out
  // because the test negates each value for Tag, and that negation would overflow.
  for (int32_t value :
       {0, 1, -1, 127, 128, -128, -129, 32767, 32768, -32768, -32769, INT32_MAX, INT32_MIN + 1}) {
    TSample sample;
    sample.count = value;
    sample.SetTag(value == 0 ? 0 : -value);
    std::vector<TextEntry> expected;
    // A Tag of zero is not written, while a pCount of zero is, so only this entry is conditional.
    if (value != 0) expected.push_back(Literal("Tag", std::to_string(-value)));
    expected.insert(expected.end(), {Literal("pCount", std::to_string(value)),
                                     Literal("pLevel", "0"), Literal("pVisible", "False"),
                                     Literal("pShape", "sCircle"), Literal("pPositive", "1")});
    EXPECT_EQ(WrittenAsText(sample).entries, expected) << value;
  }
}

TEST(ComponentStreamConformance, EmptyPictureHolderReadsAsText) {
  RawPicture picture;
  TPic holder(&picture);
  ObjectText object = WrittenAsText(holder);
  EXPECT_EQ(object.header, "TPic");
  EXPECT_TRUE(object.entries.empty());
}

TEST(ComponentStreamConformance, StreamMadeFromTextLoads) {
  // The class named here is not the one loaded into, and the load still has to succeed.
  Bytes text =
      "object Card_7: TOtherClass\n"
      "  Left = 10\n"
      "  Top = 70000\n"
      "  Tag = 3\n"
      "  pCount = -2147483647\n"
      "  pLevel = 511\n"
      "  pVisible = True\n"
      "  pShape = sSquare\n"
      "  pCaption = 'abc'#13#10'd''e'#1\n"
      "  pMargin = -300\n"
      "  pBlob = {\n"
      "    00FF10\n"
      "  }\n"
      "  pPic.Data = {\n"
      "    07544269746D617004000000424D7879\n"
      "  }\n"
      "end\n";
  MemoryStream stream(Convert("tobinary", text));
  RawPicture picture;
  TSample sample;
  sample.picture = &picture;
  std::string error;
  ASSERT_TRUE(ReadComponentStream(stream, sample, error)) << error;
  // Nothing may be left unread, so that data stored after the object could be read from this
  // position.
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(sample.Name(), "Card_7");
  EXPECT_EQ(sample.Tag(), 3);
  EXPECT_EQ(sample.count, -2147483647);
  // The text gave 511, which is 0x1FF and more than one byte can hold; 255 is what arrives.
  EXPECT_EQ(sample.level, 0xFF);
  EXPECT_TRUE(sample.visible);
  EXPECT_EQ(sample.shape, Shape::Square);
  EXPECT_EQ(sample.caption, "abc\r\nd'e\x01");
  EXPECT_EQ(sample.margin, -300);
  EXPECT_EQ(sample.blob, Bytes("\x00\xFF\x10", 3));
  EXPECT_EQ(picture.ImageClassName(), "TBitmap");
  // The hex above is 07, the letters TBitmap, the size 04000000 and then 42 4D 78 79, which spell
  // BMxy.
  EXPECT_EQ(picture.ImageFile(), "BMxy");
}

TEST(ComponentStreamConformance, LongTextMadeFromTextLoads) {
  // Bytes above 127 would make the converter write a wide string, which cards never hold.
  Bytes longText(70000, 'w');
  // At 70000 bytes the text is longer than a 16-bit length can express, the limit being 65535.
  Bytes text = "object TComponentString\n  X = '" + longText + "'\nend\n";
  MemoryStream stream(Convert("tobinary", text));
  TComponentString identity;
  std::string error;
  ASSERT_TRUE(ReadComponentStream(stream, identity, error)) << error;
  EXPECT_EQ(identity.X(), longText);
}

}  // namespace
}  // namespace document
