#include "platform/changed_blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

bool Covers(const std::vector<Rect>& blocks, int x, int y) {
  for (const Rect& block : blocks) {
    if (block.Contains(x, y)) return true;
  }
  return false;
}

bool NoneOverlap(const std::vector<Rect>& blocks) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (size_t j = i + 1; j < blocks.size(); ++j) {
      if (!blocks[i].Intersect(blocks[j]).Empty()) return false;
    }
  }
  return true;
}

TEST(ChangedBlocks, BlocksApartStayApartAndOverlappingOnesJoin) {
  ChangedBlocks changed;
  changed.Add({0, 0, 10, 10});
  changed.Add({100, 0, 110, 10});
  changed.Add({});
  EXPECT_EQ(changed.Blocks(), (std::vector<Rect>{{0, 0, 10, 10}, {100, 0, 110, 10}}));
  changed.Add({5, 5, 20, 12});
  EXPECT_EQ(changed.Blocks(), (std::vector<Rect>{{100, 0, 110, 10}, {0, 0, 20, 12}}));
  changed.Clear();
  EXPECT_TRUE(changed.Empty());
}

// A block that joins one may grow into another; what comes out overlaps nowhere and still holds
// every pixel that was added.
TEST(ChangedBlocks, AJoinedBlockTakesInWhatItGrewOver) {
  ChangedBlocks changed;
  changed.Add({0, 0, 10, 10});
  changed.Add({30, 11, 40, 40});
  changed.Add({15, 0, 25, 12});  // apart from both
  changed.Add({8, 8, 32, 11});   // reaches the first and the third, whose join reaches the second
  EXPECT_EQ(changed.Blocks(), (std::vector<Rect>{{0, 0, 40, 40}}));

  ChangedBlocks chain;
  const std::vector<Rect> added = {{0, 0, 4, 4}, {10, 10, 14, 14}, {3, 3, 11, 11}, {20, 0, 24, 4}, {13, 2, 21, 12}};
  for (const Rect& block : added) chain.Add(block);
  EXPECT_TRUE(NoneOverlap(chain.Blocks()));
  for (const Rect& block : added) {
    EXPECT_TRUE(Covers(chain.Blocks(), block.left, block.top));
    EXPECT_TRUE(Covers(chain.Blocks(), block.right - 1, block.bottom - 1));
  }
}

TEST(ChangedBlocks, TooManyBlocksBecomeOneAroundThemAll) {
  ChangedBlocks changed;
  for (int i = 0; i < static_cast<int>(ChangedBlocks::kMaxBlocks); ++i) changed.Add({i * 10, 0, i * 10 + 2, 2});
  EXPECT_EQ(changed.Blocks().size(), ChangedBlocks::kMaxBlocks);
  changed.Add({0, 50, 1, 51});
  EXPECT_EQ(changed.Blocks(), (std::vector<Rect>{{0, 0, static_cast<int>(ChangedBlocks::kMaxBlocks - 1) * 10 + 2, 51}}));
}

}  // namespace
}  // namespace platform
