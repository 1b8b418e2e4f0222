#include "gfx/difference.h"

#include <gtest/gtest.h>

#include "gfx/draw.h"

namespace gfx {
namespace {

struct ChangeCase {
  const char* name;
  int x, y;
  Rect from;
  Rect expected;
};

// An 8 × 6 target of 0 and a 5 × 4 source of 0 but for 1 at (1, 1) and 2 at (3, 2).
class ChangedBlockTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedBlockTest, IsTheBlockTheCopyChanges) {
  const ChangeCase& c = GetParam();
  Bitmap target(8, 6, 0), source(5, 4, 0);
  source.At(1, 1) = 1;
  source.At(3, 2) = 2;
  EXPECT_EQ(ChangedBlock(target, c.x, c.y, source, c.from), c.expected);

  // What the copy changes lies in the block: copying only the block gives the same image.
  Bitmap whole = target, part = target;
  CopyRectangle(whole, c.x, c.y, source, c.from);
  EXPECT_EQ(CopyChangedBlock(part, c.x, c.y, source, c.from), c.expected);
  EXPECT_TRUE(std::equal(whole.Data(), whole.Data() + 48, part.Data()));
}

INSTANTIATE_TEST_SUITE_P(
    Draw, ChangedBlockTest,
    ::testing::Values(ChangeCase{"Whole", 2, 1, {0, 0, 5, 4}, {3, 2, 6, 4}},
                      ChangeCase{"FromInside", 0, 0, {1, 1, 3, 3}, {0, 0, 1, 1}},
                      ChangeCase{"SameAsThere", 0, 0, {0, 2, 3, 4}, {}},
                      ChangeCase{"ClippedByTarget", 6, 4, {0, 0, 5, 4}, {7, 5, 8, 6}},
                      ChangeCase{"OffTheTarget", 8, 5, {1, 1, 3, 3}, {}},
                      ChangeCase{"LeftAndAboveTheTarget", -3, -2, {0, 0, 5, 4}, {0, 0, 1, 1}},
                      ChangeCase{"FromBeyondTheSource", 0, 0, {-1, -1, 9, 9}, {2, 2, 5, 4}},
                      ChangeCase{"Empty", 0, 0, {3, 3, 3, 4}, {}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace gfx
