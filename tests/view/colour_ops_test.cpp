/*
 * Checks the colour arithmetic with fixed values: reading, scaling and blending the channels,
 * clamping a number and finding a contrasting colour, with the cases placed at the ends of the
 * ranges where rounding or a limit shows.
 */
#include "view/colour_ops.h"

#include <gtest/gtest.h>

namespace view {
namespace {

TEST(ColourOps, ChannelsAreRedGreenBlueFromTheLowByte) {
  EXPECT_EQ(RedOf(0x01FDA462), 0x62);
  EXPECT_EQ(GreenOf(0x01FDA462), 0xA4);
  EXPECT_EQ(BlueOf(0x01FDA462), 0xFD);
}

TEST(ColourOps, ScaleAndBlendTruncateEachChannel) {
  EXPECT_EQ(ScaleColour(0x00FF00, 60), 0x009900u);
  EXPECT_EQ(ScaleColour(0x01FFFFFF, 100), 0xFFFFFFu);  // the high byte is not a channel
  // The percentage is the share of the first colour, so 100 returns the first and 0 the second
  // unchanged.
  EXPECT_EQ(BlendColours(100, 0x102030, 0xA0B0C0), 0x102030u);
  EXPECT_EQ(BlendColours(0, 0x102030, 0xA0B0C0), 0xA0B0C0u);
  EXPECT_EQ(BlendColours(25, 0x00FF00, 0x009900), 0x00B200u);  // (255·25 + 153·75) / 100 = 178
}

TEST(ColourOps, ClampPrefersTheLowBound) {
  EXPECT_EQ(Clamp(-3, 0, 9), 0);
  EXPECT_EQ(Clamp(12, 0, 9), 9);
  EXPECT_EQ(Clamp(4, 0, 9), 4);
}

struct ContrastCase {
  Colour colour;
  Colour contrast;
};

class ContrastColourTest : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastColourTest, WhiteForMiddleGreysElseTheInverse) {
  EXPECT_EQ(ContrastColour(GetParam().colour), GetParam().contrast);
}

// The cases sit on both sides of the limits: channel values 100 and 156 still give 0xFF, while 99
// and 157 are inverted to 255 − 99 = 156 (0x9C) and 255 − 157 = 98 (0x62).
INSTANTIATE_TEST_SUITE_P(
    Colours, ContrastColourTest,
    ::testing::Values(ContrastCase{0x000000, 0xFFFFFF}, ContrastCase{0xFFFFFF, 0x000000},
                      ContrastCase{0x808080, 0xFFFFFF}, ContrastCase{0x640000, 0xFFFFFF},  // 100
                      ContrastCase{0x00009C, 0xFFFFFF},                                    // 156
                      ContrastCase{0x000063, 0xFFFF9C},                                    // 99
                      ContrastCase{0x009D00, 0xFF62FF},                                    // 157
                      ContrastCase{0x02000000, 0x02FFFFFF}));  // the high byte stays

}  // namespace
}  // namespace view
