/*
 * Checks Scramble, which adds the bytes of a repeating key to a text or subtracts them, modulo
 * 256. A table fixes exact results, a round trip shows that either mode undoes the other, and
 * further tests pin the built-in keys and the treatment of an empty key.
 */
#include "document/scrambler.h"

#include <gtest/gtest.h>

#include <string>

namespace document {
namespace {

using namespace std::string_literals;

struct ScrambleCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // A std::string rather than a char pointer, so that zero bytes inside a text or key count as
  // data.
  std::string text;
  std::string key;
  ScrambleMode mode;
  std::string expected;
};

class ScrambleTest : public testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambleTest, GivesExpectedBytes) {
  const ScrambleCase& c = GetParam();
  EXPECT_EQ(Scramble(c.text, c.key, c.mode), c.expected);
}

// For example, 0x10 + 0xf0 is 0x100 and wraps to 0x00, while 0x20 + 0x80 gives 0xa0 without a
// carry from its neighbour. Subtracting 1 and 2 from "AA" gives "@?"; the two unused key bytes
// have no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrambleTest,
    testing::Values(
        ScrambleCase{"EmptyText", "", "key", ScrambleMode::Add, ""},
        ScrambleCase{"AddWrapsPast255", "\xff"s, "\x01"s, ScrambleMode::Add, "\x00"s},
        ScrambleCase{"SubtractWrapsBelow0", "\x00"s, "\x01"s, ScrambleMode::Subtract, "\xff"s},
        ScrambleCase{"OneByteKeyShiftsEveryByte", "abc\n", "\x02"s, ScrambleMode::Add, "cde\x0c"s},
        ScrambleCase{"KeyRepeats", "\x00\x00\x00\x00\x00"s, "\x01\x02"s, ScrambleMode::Add,
                     "\x01\x02\x01\x02\x01"s},
        ScrambleCase{"KeyLongerThanText", "AA", "\x01\x02\x03\x04"s, ScrambleMode::Subtract, "@?"},
        ScrambleCase{"HighKeyBytes", "\x10\x20"s, "\xf0\x80"s, ScrambleMode::Add, "\x00\xa0"s}),
    [](const testing::TestParamInfo<ScrambleCase>& info) { return std::string(info.param.name); });

class ScrambleRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ScrambleRoundTrip, EitherModeUndoesTheOther) {
  // Mixes line breaks, a zero byte and bytes above 0x7f, which would expose code that stops at a
  // terminator or treats bytes as signed.
  const std::string text = "Dear Ann,\r\nall the best\x00\xff\x80 and \n\n more"s;
  const std::string& key = GetParam();
  std::string scrambled = Scramble(text, key, ScrambleMode::Add);
  EXPECT_EQ(scrambled.size(), text.size());
  // A zero key byte leaves its text bytes as they are: "k\x00y" spares one byte in three, but the
  // others still change.
  EXPECT_NE(scrambled, text);
  EXPECT_EQ(Scramble(scrambled, key, ScrambleMode::Subtract), text);
  EXPECT_EQ(Scramble(Scramble(text, key, ScrambleMode::Subtract), key, ScrambleMode::Add), text);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScrambleRoundTrip,
                         testing::Values(""s, "\x01"s, "k\x00y"s, std::string(kDefaultScrambleKey),
                                         std::string(kMessageScrambleKey)));

TEST(Scramble, EmptyKeyActsAsDefaultKey) {
  const std::string text = "Some text\0with a zero byte"s;
  for (ScrambleMode mode : {ScrambleMode::Add, ScrambleMode::Subtract}) {
    EXPECT_EQ(Scramble(text, "", mode), Scramble(text, kDefaultScrambleKey, mode));
  }
}

// Texts already stored in cards and language files can only be read back with these keys.
TEST(Scramble, BuiltInKeysKeepTheirValues) {
  EXPECT_EQ(kDefaultScrambleKey, "NDoNifcTgv");
  EXPECT_EQ(kMessageScrambleKey,
            R"k(sA[|Ej)3L@H]\5y>(BV9N`Ga#WCenuOYci8/Q?'pt%UJf*7<zMDZq_F+v;d$wgS2bTr0"=4hkK6:Xl{R1mo}&I-!.~x^,P)k");
}

}  // namespace
}  // namespace document
