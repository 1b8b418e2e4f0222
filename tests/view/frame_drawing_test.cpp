#include "view/frame_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/draw.h"
#include "view/colour_ops.h"

namespace view {
namespace {

using document::FrameBandTable;
using document::FrameSettings;
using document::TFrameBand;

constexpr gfx::Pixel kUntouched = 0x123456;

FrameSettings Frame(uint8_t size, int32_t color, uint8_t shade, uint8_t split, bool swap = false) {
  return {size, color, shade, split, swap};
}

// The ring at distance d from the edge, read on the left edge at the canvas's middle row.
std::vector<gfx::Colour> LeftEdge(const gfx::Bitmap& canvas, int count) {
  std::vector<gfx::Colour> colours;
  for (int d = 0; d < count; ++d)
    colours.push_back(gfx::ColourFromPixel(canvas.At(d, canvas.Height() / 2)));
  return colours;
}

TEST(FrameRingColours, TenRingsWithTheRidgeInTheMiddle) {
  const std::vector<gfx::Colour> expected = {0x009900, 0x00AD00, 0x00C100, 0x00D600, 0x00EA00,
                                             0x00FF00, 0x00E500, 0x00CC00, 0x00B200, 0x009900};
  EXPECT_EQ(FrameRingColours(Frame(10, 0x00FF00, 60, 50), FrameBandTable{}), expected);

  gfx::Bitmap canvas(30, 26, kUntouched);
  DrawFrame(canvas, Frame(10, 0x00FF00, 60, 50), FrameBandTable{});
  EXPECT_EQ(LeftEdge(canvas, 10), expected);
  for (int d = 0; d < 10; ++d) {
    const gfx::Pixel ring = gfx::PixelFromColour(expected[d]);
    EXPECT_EQ(canvas.At(29 - d, 13), ring) << d;  // right edge
    EXPECT_EQ(canvas.At(15, d), ring) << d;       // top edge
    EXPECT_EQ(canvas.At(15, 25 - d), ring) << d;  // bottom edge
    EXPECT_EQ(canvas.At(d, d), ring) << d;        // corners belong to the ring
  }
  EXPECT_EQ(canvas.At(10, 10), kUntouched);
  EXPECT_EQ(canvas.At(19, 15), kUntouched);
}

TEST(FrameRingColours, DefaultStyleBrightensTowardsThePicture) {
  FrameSettings frame{};
  ASSERT_TRUE(document::ApplyFrameStyle("Default", frame));
  const std::vector<gfx::Colour> rings = FrameRingColours(frame, FrameBandTable{});
  ASSERT_EQ(rings.size(), 50u);
  EXPECT_EQ(ScaleColour(0xFDA462, 60), 0x97623Au);
  EXPECT_EQ(rings[0], 0x97623Au);
  EXPECT_EQ(rings[1], 0x99633Au);
  EXPECT_EQ(rings[2], 0x9B643Bu);
  EXPECT_EQ(rings[24], 0xC7814Du);
  EXPECT_EQ(rings[48], 0xF9A260u);
  EXPECT_EQ(rings[49], 0xFDA462u);
}

TEST(FrameRingColours, SwapPutsTheDarkColourOnTheRidge) {
  const std::vector<gfx::Colour> rings =
      FrameRingColours(Frame(10, 0x00FF00, 60, 50, true), FrameBandTable{});
  EXPECT_EQ(rings[0], 0x00FF00u);
  EXPECT_EQ(rings[5], 0x009900u);
  EXPECT_EQ(rings[9], 0x00FF00u);
}

TEST(FrameRingColours, SplitPlacesTheRidgeWithinTheFrame) {
  // 100 and beyond: ridge on the innermost ring, brightening inwards.
  for (uint8_t split : {100, 255}) {
    const auto rings = FrameRingColours(Frame(4, 0x0000FF, 50, split), FrameBandTable{});
    EXPECT_EQ(rings, (std::vector<gfx::Colour>{0x7F, 0xA9, 0xD3, 0xFF})) << int{split};
  }
  // 0: ridge on the outermost ring in the base colour, darkening inwards.
  EXPECT_EQ(FrameRingColours(Frame(4, 0x0000FF, 50, 0), FrameBandTable{}),
            (std::vector<gfx::Colour>{0xFF, 0xD4, 0xAA, 0x7F}));
}

TEST(FrameRingColours, OneRingIsTheBaseColourAndNoneDrawNothing) {
  EXPECT_EQ(FrameRingColours(Frame(1, 0x336699, 60, 50), FrameBandTable{}),
            std::vector<gfx::Colour>{0x336699});

  gfx::Bitmap canvas(8, 8, kUntouched);
  DrawFrame(canvas, Frame(0, 0x336699, 60, 50), FrameBandTable{});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(canvas.At(x, y), kUntouched);
  }
}

TEST(FrameRingColours, BandsFollowTheMainFrameFromOuterToInnerColour) {
  FrameBandTable bands;
  bands.SetBand(0, TFrameBand{0x0000FF, 0x000000, 2});  // red inside, black outside
  bands.SetBand(5, TFrameBand{0xFF0000, 0x00FF00, 4});  // absent bands between are skipped
  const auto rings = FrameRingColours(Frame(1, 0xFFFFFF, 60, 50), bands);
  // Ring 0 is the main frame; each band shows its width in rings, its closing ring lying
  // where the next band (or the picture) begins.
  const std::vector<gfx::Colour> expected = {0xFFFFFF, 0x000000, 0x00007F, 0x00FF00,
                                             0x3FBF00, 0x7F7F00, 0xBF3F00, 0xFF0000};
  EXPECT_EQ(rings, expected);

  // Without a main frame the bands start at the edge.
  EXPECT_EQ(FrameRingColours(Frame(0, 0xFFFFFF, 60, 50), bands).front(), 0x000000u);
}

// The rows are filled directly; they must give what one outline per ring gives.
class DrawFrameMatchesOutlines : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DrawFrameMatchesOutlines, PixelForPixel) {
  const auto [width, height] = GetParam();
  FrameBandTable bands;
  bands.SetBand(0, TFrameBand{0x204060, 0xA0C0E0, 3});
  const FrameSettings frame = Frame(5, 0x4080C0, 40, 60);

  gfx::Bitmap expected(width, height, kUntouched);
  const std::vector<gfx::Colour> rings = FrameRingColours(frame, bands);
  for (int d = 0; d < static_cast<int>(rings.size()); ++d) {
    gfx::OutlineRectangle(expected, {d, d, width - d, height - d}, gfx::PixelFromColour(rings[d]));
  }
  gfx::Bitmap drawn(width, height, kUntouched);
  DrawFrame(drawn, frame, bands);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawFrameMatchesOutlines,
                         ::testing::Values(std::pair{40, 30}, std::pair{31, 17}, std::pair{17, 40},
                                           std::pair{9, 9}, std::pair{8, 5}, std::pair{1, 1},
                                           std::pair{2, 30}, std::pair{30, 3}));

}  // namespace
}  // namespace view
