#include "platform/utf16.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf16Test, WellFormedTextRoundTrips) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  for (const Case& c : std::vector<Case>{
           {"", u""},
           {"C:\\Cards\\card.exe", u"C:\\Cards\\card.exe"},
           {"Gr\xC3\xBC\xC3\x9F" "e", u"Gr\u00FC\u00DFe"},
           {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
           {"\xE8\xB4\xBA\xE5\x8D\xA1", u"\u8D3A\u5361"},
           {"\xF0\x9F\x8E\x89", u"\U0001F389"},  // outside the basic plane: a surrogate pair
           {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
       }) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16Test, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  for (const Case& c : std::vector<Case>{
           {"a\x80z", u"a\uFFFDz"},                      // stray continuation byte
           {"\xC3", u"\uFFFD"},                          // cut off at the end
           {"\xE2\x82z", u"\uFFFDz"},                    // cut off before a plain character
           {"\xC0\xAF", u"\uFFFD\uFFFD"},                // overlong "/"
           {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},      // overlong, three bytes
           {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
           {"\xF5\xFF", u"\uFFFD\uFFFD"},                // bytes that never occur
           {"\xF0\x9F\x8E", u"\uFFFD"},                  // the emoji cut short
       }) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
  }
}

TEST(Utf16Test, UnpairedSurrogatesSurviveTheRoundTrip) {
  for (const std::u16string& name : std::vector<std::u16string>{
           std::u16string(u"a") + char16_t(0xD83C) + u"b",  // high surrogate alone
           std::u16string(u"a") + char16_t(0xDF89),          // low surrogate alone
           std::u16string(1, char16_t(0xDF89)) + char16_t(0xD83C),  // in the wrong order
       }) {
    const std::string utf8 = Utf8FromUtf16(name);
    EXPECT_EQ(Utf16FromUtf8(utf8), name);
  }
  EXPECT_EQ(Utf8FromUtf16(std::u16string(1, char16_t(0xD800))), "\xED\xA0\x80");
}

}  // namespace
}  // namespace platform
