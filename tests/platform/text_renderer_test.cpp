/*
 * Draws short texts with the FreeType renderer into white bitmaps and judges the pixels, without
 * reference pictures. InkBox and CountDark reduce a bitmap to a bounding box and a number of dark
 * pixels, which the tests compare with the size that Measure gives for the same text and font.
 * Where glyph shapes decide the outcome the checks are bounds; line heights and repeated advances
 * are compared exactly.
 */
#include <string>

#include <gtest/gtest.h>

#include "gfx/bitmap.h"
#include "platform/headless/freetype_text_renderer.h"

namespace platform::headless {
namespace {

constexpr gfx::Pixel kWhite = 0xFFFFFF;

// Each of the three channels must be below 128, so a light edge pixel such as 0xC0C0C0 is not
// dark, and neither is pure red.
bool IsDark(gfx::Pixel p) { return ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128; }

// The bounding box of pixels that differ from white; empty when none.
gfx::Rect InkBox(const gfx::Bitmap& bitmap) {
  // The box starts inside out, so the first ink pixel sets all four sides. Right and bottom are
  // exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
  gfx::Rect box{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.At(x, y) == kWhite) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

int CountDark(const gfx::Bitmap& bitmap) {
  int dark = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) dark += IsDark(bitmap.At(x, y));
  }
  return dark;
}

class TextRendererTest : public ::testing::Test {
 protected:
  FreeTypeTextRenderer renderer;
  TextRenderer& fonts = renderer;  // callers go through the interface
  FontSpec arial{"Arial", 12, false, false};
};

TEST_F(TextRendererTest, DrawnTextLeavesDarkPixelsWithinItsMeasuredBox) {
  gfx::Bitmap bitmap(200, 60, kWhite);
  fonts.Draw(bitmap, 10, 5, "Hello", arial, 0x000000);
  const Size size = fonts.Measure("Hello", arial);
  const gfx::Rect ink = InkBox(bitmap);
  EXPECT_GT(CountDark(bitmap), 20);
  EXPECT_GE(ink.left, 10);
  // Ink may pass the measured width by one column; the other three sides get no such allowance.
  EXPECT_LE(ink.right, 10 + size.width + 1);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + size.height);
}

TEST_F(TextRendererTest, LettersAreAntiAliased) {
  gfx::Bitmap bitmap(200, 60, kWhite);
  fonts.Draw(bitmap, 10, 5, "Sorry", arial, 0x000000);
  bool grey = false;
  for (int y = 0; y < bitmap.Height() && !grey; ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      gfx::Pixel p = bitmap.At(x, y);
      // Black text on white gives in-between values only where a pixel is partly covered, so one
      // pixel that is neither white nor dark proves blending.
      if (p != kWhite && !IsDark(p)) grey = true;
    }
  }
  EXPECT_TRUE(grey);
}

TEST_F(TextRendererTest, ColourIsTheCardsEncoding) {
  gfx::Bitmap bitmap(100, 40, kWhite);
  fonts.Draw(bitmap, 2, 2, "IIII", {"Arial", 20, true, false}, 0x0000FF);  // red in the card's encoding
  bool red = false;
  for (int y = 0; y < bitmap.Height(); ++y) {
    // The bitmap keeps red in the high byte. Only a fully covered pixel has exactly this value,
    // since edges blended with white differ from it.
    for (int x = 0; x < bitmap.Width(); ++x) red = red || bitmap.At(x, y) == 0xFF0000;
  }
  EXPECT_TRUE(red);
}

TEST_F(TextRendererTest, WidthGrowsWithTheTextAndHeightIsTheLineHeight) {
  const Size empty = fonts.Measure("", arial);
  const Size one = fonts.Measure("W", arial);
  const Size many = fonts.Measure("WWWWWWWWWW", arial);
  EXPECT_EQ(empty.width, 0);
  // Empty text still has the height of a line, the same as text with letters.
  EXPECT_GT(empty.height, 0);
  EXPECT_GT(one.width, 0);
  // Advances add up without rounding drift or a margin per call, so ten letters are exactly ten
  // times as wide as one.
  EXPECT_EQ(many.width, 10 * one.width);
  EXPECT_EQ(many.height, one.height);
  EXPECT_EQ(one.height, empty.height);
}

TEST_F(TextRendererTest, SizesAndStylesChangeTheMetrics) {
  const std::string text = "Happy Birthday";
  EXPECT_GT(fonts.Measure(text, {"Arial", 24}).width, fonts.Measure(text, {"Arial", 12}).width);
  EXPECT_GT(fonts.Measure(text, {"Arial", 24}).height, fonts.Measure(text, {"Arial", 12}).height);
  EXPECT_GT(fonts.Measure(text, {"Arial", 12, true}).width, fonts.Measure(text, {"Arial", 12}).width);
}

TEST_F(TextRendererTest, ArialHasWindowsMetrics) {
  // Liberation Sans stands in for Arial with the same advances: 8 points is an 11-pixel em.
  const Size size = fonts.Measure("menu", {"Arial", 8});
  EXPECT_EQ(size.height, 12);
  EXPECT_NEAR(size.width, 25, 2);
}

TEST_F(TextRendererTest, UnknownFaceFallsBackToARealFont) {
  EXPECT_GT(fonts.Measure("abc", {"No Such Face At All", 10}).width, 0);
}

TEST_F(TextRendererTest, DrawingIsClipped) {
  gfx::Bitmap bitmap(200, 60, kWhite);
  const gfx::Rect clip{10, 5, 30, 60};
  fonts.Draw(bitmap, 10, 5, "A long line of text", arial, 0x000000, clip);
  const gfx::Rect ink = InkBox(bitmap);
  // Checked first because InkBox returns a right side of 0 for a blank bitmap, which would also
  // satisfy the clip check below.
  EXPECT_GT(CountDark(bitmap), 0);
  EXPECT_LE(ink.right, clip.right);

  gfx::Bitmap edge(20, 10, kWhite);
  fonts.Draw(edge, -8, -6, "Edge", arial, 0x000000);  // partly outside the bitmap: no crash
  fonts.Draw(edge, 500, 500, "Away", arial, 0x000000);
  SUCCEED();
}

TEST_F(TextRendererTest, UnderlineRunsUnderTheWholeText) {
  gfx::Bitmap plain(200, 40, kWhite), underlined(200, 40, kWhite);
  fonts.Draw(plain, 5, 5, "a b", arial, 0x000000);
  fonts.Draw(underlined, 5, 5, "a b", {"Arial", 12, false, true}, 0x000000);
  const int width = fonts.Measure("a b", arial).width;
  int row = -1;
  for (int y = 0; y < underlined.Height() && row < 0; ++y) {
    bool full = true;
    // The span includes the gap between the letters, so a row that is black from x = 5 to 5 +
    // width - 1 must be the underline and not part of a glyph.
    for (int x = 5; x < 5 + width; ++x) full = full && underlined.At(x, y) == 0x000000;
    if (full) row = y;
  }
  ASSERT_GE(row, 0);
  // The line has to lie in the lower half of the text line, which rules out a stroke through or
  // above the letters.
  EXPECT_GT(row, 5 + fonts.Measure("a", arial).height / 2);
  EXPECT_GT(CountDark(underlined), CountDark(plain));
}

TEST_F(TextRendererTest, AnsiBytesAboveAsciiAreDrawn) {
  gfx::Bitmap bitmap(100, 40, kWhite);
  // Each byte is one character in the ANSI code page. Read as UTF-8, these two bytes would be
  // malformed.
  fonts.Draw(bitmap, 2, 2, "\x80\xE9", arial, 0x000000);  // euro sign, e acute
  EXPECT_GT(CountDark(bitmap), 5);
  EXPECT_GT(fonts.Measure("\x80", arial).width, 0);
}

}  // namespace
}  // namespace platform::headless
