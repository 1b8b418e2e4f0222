#include "base/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(Windows1252Test, EveryByteRoundTrips) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(base::Utf8ToWindows1252(base::Windows1252ToUtf8(all)), all);
}

TEST(Windows1252Test, HighBytesAreTheirCharacters) {
  EXPECT_EQ(base::Windows1252ToUtf8("\x80 \x93Hi\x94 caf\xE9"s), "\u20AC \u201CHi\u201D caf\u00E9");
  EXPECT_EQ(base::CodePointOfWindows1252(0x99), U'\u2122');
  EXPECT_EQ(base::CodePointOfWindows1252(0x81), U'\u0081');  // unassigned: its control code
  EXPECT_EQ(base::CodePointOfWindows1252(0xFF), U'\u00FF');
}

TEST(Windows1252Test, TextItCannotHoldIsRefused) {
  const std::string refused[] = {
      "\u4E2D",         // a character the code page lacks
      "\xC3"s,          // cut short
      "\xC0\xAF"s,      // overlong
      "\xED\xA0\x80"s,  // a surrogate
      "\xE2\x82"s,      // cut short in the middle
  };
  for (const std::string& text : refused) EXPECT_EQ(base::Utf8ToWindows1252(text), std::nullopt) << text;
}

TEST(Windows1252Test, TypedTextOutsideTheCodePageBecomesQuestionMarks) {
  const struct {
    std::string typed, kept;
  } cases[] = {
      {"caf\u00E9 \u20AC5", "caf\xE9 \x80" "5"s},   // all in the code page
      {"\u4E2D\u6587", "??"},                       // one mark a character, not a byte
      {"hi \U0001F600!", "hi ?!"},                   // outside the BMP: one character too
      {"a\xC3" "b"s, "a?b"},                         // cut short: the rest still reads
      {"\xC0\xAF"s, "??"},                           // overlong
      {"\xED\xA0\x80x"s, "???x"},                   // a surrogate
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(base::Utf8ToWindows1252Lossy(c.typed), c.kept) << c.typed;
}

}  // namespace
