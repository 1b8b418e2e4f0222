/*
 * Draws on bitmaps of a few pixels and mostly compares the whole result, so a stray pixel inside
 * the bitmap shows up as surely as a missing one. FromRows builds a bitmap from a row-by-row pixel
 * list, and PixelsOf turns a result back into such a list. Fills, outlines and rectangle copies
 * run from tables of cases, each on a fresh 4 x 3 bitmap of 0. The remaining tests cover reading
 * single pixels, whole-bitmap drawing, enlarging and coordinates at the ends of the int range.
 */
#include "gfx/draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gfx {
namespace {

// The height is the quotient, so the list must hold whole rows: 6 pixels at width 3 make a 3 x 2
// bitmap. Width must not be 0.
Bitmap FromRows(int width, const std::vector<Pixel>& pixels) {
  Bitmap b(width, static_cast<int>(pixels.size()) / width, 0);
  std::copy(pixels.begin(), pixels.end(), b.Data());
  return b;
}

// Relies on rows lying one after another without padding. The cast comes before the product so
// that it is computed in size_t and not in int.
std::vector<Pixel> PixelsOf(const Bitmap& b) {
  return {b.Data(), b.Data() + static_cast<size_t>(b.Width()) * b.Height()};
}

// In row order (1, 1) is index 1 * 2 + 1 = 3, hence 4. An x equal to the width is the first one
// outside, and an empty bitmap has no inside at all.
TEST(Draw, PixelAtReadsInsideOnly) {
  Bitmap b = FromRows(2, {1, 2, 3, 4});
  EXPECT_EQ(PixelAt(b, 1, 1), 4u);
  EXPECT_EQ(PixelAt(b, 0, 1), 3u);
  EXPECT_EQ(PixelAt(b, 2, 0), std::nullopt);
  EXPECT_EQ(PixelAt(b, 0, -1), std::nullopt);
  EXPECT_EQ(PixelAt(Bitmap(), 0, 0), std::nullopt);
}

struct ShapeCase {
  const char* name;
  bool outline;
  Rect area;
  // Rect is left, top, right, bottom with the last two exclusive: {1, 1, 3, 3} covers columns 1
  // and 2 of rows 1 and 2.
  std::vector<Pixel> expected;  // 4 x 3 after drawing 7 on 0
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, DrawsClippedToTheBitmap) {
  const ShapeCase& c = GetParam();
  Bitmap b(4, 3, 0);
  if (c.outline) {
    OutlineRectangle(b, c.area, 7);
  } else {
    FillRectangle(b, c.area, 7);
  }
  EXPECT_EQ(PixelsOf(b), c.expected);
}

// Clipping must hide edges, not move them. In OutlinePastTheBottomRight the right edge is column 5
// and the bottom edge row 4, both outside, so only the top edge at (2, 1), (3, 1) and the left
// edge at (2, 1), (2, 2) appear, and (3, 2) stays 0.
std::vector<ShapeCase> ShapeCases() {
  return {
      {"Fill", false, {1, 1, 3, 3}, {0, 0, 0, 0, 0, 7, 7, 0, 0, 7, 7, 0}},
      {"FillOverTheTopLeftCorner", false, {-5, -1, 2, 2}, {7, 7, 0, 0, 7, 7, 0, 0, 0, 0, 0, 0}},
      {"FillEmpty", false, {2, 1, 2, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"FillOutside", false, {4, 0, 9, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"OutlineWhole", true, {0, 0, 4, 3}, {7, 7, 7, 7, 7, 0, 0, 7, 7, 7, 7, 7}},
      {"OutlineOneColumnWide", true, {1, 0, 2, 3}, {0, 7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0}},
      {"OutlineOneRowHigh", true, {0, 1, 3, 2}, {0, 0, 0, 0, 7, 7, 7, 0, 0, 0, 0, 0}},
      {"OutlinePastTheBottomRight", true, {2, 1, 6, 5}, {0, 0, 0, 0, 0, 0, 7, 7, 0, 0, 7, 0}},
      {"OutlineEmpty", true, {2, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
}

// The lambda turns each case's name into the test's name, so names must be unique within the table
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ShapeTest, ::testing::ValuesIn(ShapeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// x and y say where the top left corner of from lands on the target, before clipping. A key
// selects the transparent copy, which skips source pixels of that value.
struct CopyCase {
  const char* name;
  int x, y;
  Rect from;
  Mirror mirror;
  std::optional<Pixel> key;
  std::vector<Pixel> expected;  // 4 x 3 target, 0 before the copy
};

class CopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTest, CopiesTheClippedRectangle) {
  const CopyCase& c = GetParam();
  const Bitmap source = FromRows(3, {1, 2, 3, 4, 5, 6});
  Bitmap target(4, 3, 0);
  if (c.key) {
    CopyRectangleTransparent(target, c.x, c.y, source, c.from, *c.key, c.mirror);
  } else {
    CopyRectangle(target, c.x, c.y, source, c.from, c.mirror);
  }
  EXPECT_EQ(PixelsOf(target), c.expected);
}

constexpr Rect kAll = {0, 0, 3, 2};
constexpr Mirror kNone = Mirror::None;
constexpr Mirror kLeftRight = Mirror::LeftRight;

// Source 1 2 3 / 4 5 6 onto a 4 x 3 target of 0.
std::vector<CopyCase> CopyCases() {
  // Mirroring acts on the full rectangle before clipping. At x = -1 the mirrored row 3 2 1 loses
  // its 3 and leaves 2 1. The rectangle {-1, 0, 2, 2} has no source for its first column:
  // unmirrored, target column 0 stays 0, while mirrored the gap moves to column 2.
  constexpr Mirror kTopBottom = Mirror::TopBottom;
  constexpr Mirror kBoth = Mirror::Both;
  return {
      {"Plain", 1, 1, kAll, kNone, {}, {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6}},
      {"PastTheLeftEdge", -1, 0, kAll, kNone, {}, {2, 3, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0}},
      {"PastTheBottomRight", 2, 2, kAll, kNone, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
      {"WhollyOutside", 4, 0, kAll, kNone, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"PartOfTheSource", 0, 0, {1, 1, 3, 2}, kNone, {}, {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"SourceRectPastItsEdge",
       0,
       0,
       {-1, 0, 2, 2},
       kNone,
       {},
       {0, 1, 2, 0, 0, 4, 5, 0, 0, 0, 0, 0}},
      {"LeftRight", 0, 0, kAll, kLeftRight, {}, {3, 2, 1, 0, 6, 5, 4, 0, 0, 0, 0, 0}},
      {"LeftRightPastTheLeftEdge",
       -1,
       0,
       kAll,
       kLeftRight,
       {},
       {2, 1, 0, 0, 5, 4, 0, 0, 0, 0, 0, 0}},
      {"LeftRightSourceRectPastItsEdge",
       0,
       0,
       {-1, 0, 2, 2},
       kLeftRight,
       {},
       {2, 1, 0, 0, 5, 4, 0, 0, 0, 0, 0, 0}},
      {"TopBottom", 0, 1, kAll, kTopBottom, {}, {0, 0, 0, 0, 4, 5, 6, 0, 1, 2, 3, 0}},
      {"TopBottomPastTheBottom", 0, 2, kAll, kTopBottom, {}, {0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6, 0}},
      {"Both", 1, 0, kAll, kBoth, {}, {0, 6, 5, 4, 0, 3, 2, 1, 0, 0, 0, 0}},
      {"TransparentKey", 0, 0, kAll, kNone, 5, {1, 2, 3, 0, 4, 0, 6, 0, 0, 0, 0, 0}},
      {"TransparentKeyLeftRight", 1, 1, kAll, kLeftRight, 5, {0, 0, 0, 0, 0, 3, 2, 1, 0, 6, 0, 4}},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyTest, ::testing::ValuesIn(CopyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Draw, DrawBitmapCopiesTheWholeSource) {
  Bitmap target(3, 2, 0);
  DrawBitmap(target, 1, 0, FromRows(2, {1, 2, 3, 4}));
  EXPECT_EQ(PixelsOf(target), (std::vector<Pixel>{0, 1, 2, 0, 3, 4}));
}

TEST(Draw, EnlargedRepeatsEachPixelIntoABlock) {
  const Bitmap source = FromRows(2, {1, 2, 3, 4});
  EXPECT_EQ(PixelsOf(Enlarged(source, 1)), PixelsOf(source));
  const Bitmap twice = Enlarged(source, 2);
  // The size is checked first because a pixel list alone does not tell the shape: 16 pixels could
  // also be 8 x 2.
  ASSERT_EQ(twice.Width(), 4);
  ASSERT_EQ(twice.Height(), 4);
  EXPECT_EQ(PixelsOf(twice), (std::vector<Pixel>{1, 1, 2, 2,  //
                                                 1, 1, 2, 2,  //
                                                 3, 3, 4, 4,  //
                                                 3, 3, 4, 4}));
  EXPECT_EQ(Enlarged(FromRows(3, {5, 6, 7}), 3).Height(), 3);
  EXPECT_TRUE(Enlarged(Bitmap(), 2).Empty());
}

// Sums and differences here do not fit in 32 bits, such as INT32_MAX + 3 for the right edge of the
// first copy. If they wrapped around, a far rectangle could seem to touch the bitmap.
TEST(Draw, ExtremeCoordinatesDrawNothing) {
  Bitmap target(2, 2, 0);
  const Bitmap source = FromRows(2, {1, 2, 3, 4});
  CopyRectangle(target, INT32_MAX, INT32_MIN, source, kAll);
  // Target (0, 0) maps to the far end of the rectangle in both directions, and without mirroring
  // it would map to the near end at INT32_MIN. Neither lies in the 2 x 2 source.
  CopyRectangle(target, 0, 0, source, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, Mirror::Both);
  FillRectangle(target, {INT32_MAX - 1, 0, INT32_MAX, 2}, 7);
  // The rectangle surrounds the bitmap, but its four edges lie far outside, so nothing of the
  // outline is visible.
  OutlineRectangle(target, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 7);
  EXPECT_EQ(PixelsOf(target), (std::vector<Pixel>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace gfx
