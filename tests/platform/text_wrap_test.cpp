/*
 * Wraps text with each character one pixel wide, so a width in pixels is also a count of
 * characters and the expected lines can be worked out by hand. A table of named cases covers
 * spaces, line breaks and overlong words, and a separate test wraps one very long word.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/text_wrap.h"

namespace platform::headless {
namespace {

CharAdvances OnePixelEach() {
  CharAdvances advances;
  advances.fill(1);
  return advances;
}

struct WrapCase {
  const char* name;
  std::string text;
  int width;
  // Expected lines keep the spaces they broke at but lose their line break characters.
  std::vector<std::string> lines;
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, Lines) {
  EXPECT_EQ(WrapText(GetParam().text, GetParam().width, OnePixelEach()), GetParam().lines);
}

// In "many happy returns" the first two words take 10 characters. At width 9 "happy" moves to the
// next line; at 10 it fits, and the space after it hangs over the edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    ::testing::Values(WrapCase{"Empty", "", 10, {""}},
                      WrapCase{"FitsOnOneLine", "happy day", 10, {"happy day"}},
                      WrapCase{"BreaksAtSpaces", "many happy returns", 9, {"many ", "happy ", "returns"}},
                      WrapCase{"WordEndingAtTheEdgeFits", "many happy returns", 10, {"many happy ", "returns"}},
                      WrapCase{"TrailingSpacesHang", "ab      cd", 4, {"ab      ", "cd"}},
                      WrapCase{"LineBreaksOfAllKinds", "a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
                      WrapCase{"EmptyLinesKept", "a\r\n\r\nb", 10, {"a", "", "b"}},
                      WrapCase{"LongWordIsSplit", "abcdefghij xy", 4, {"abcd", "efgh", "ij ", "xy"}},
                      WrapCase{"LongWordAfterShortOne", "ab abcdefg", 4, {"ab ", "abcd", "efg"}},
                      WrapCase{"NoRoomStillOneCharacterALine", "abc", 0, {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrapText, HugeTextWithoutSpacesWrapsIntoFullLines) {
  const std::string text(200000, 'x');
  const auto lines = WrapText(text, 40, OnePixelEach());
  // 200000 / 40 is exactly 5000, so the last line is full too.
  ASSERT_EQ(lines.size(), 5000u);
  EXPECT_EQ(lines.front().size(), 40u);
  EXPECT_EQ(lines.back().size(), 40u);
}

}  // namespace
}  // namespace platform::headless
