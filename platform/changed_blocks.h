// The blocks of a window's client image that its screen does not show yet. An animation frame
// changes a few small blocks far apart; sent as one block around them all, most of what is sent
// would be pixels that did not change.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class ChangedBlocks {
 public:
  // Beyond this many blocks apart, they are sent as one block around them all.
  static constexpr size_t kMaxBlocks = 16;

  // Overlapping blocks become one block around both.
  void Add(const Rect& block);
  const std::vector<Rect>& Blocks() const { return blocks_; }
  bool Empty() const { return blocks_.empty(); }
  void Clear() { blocks_.clear(); }

 private:
  std::vector<Rect> blocks_;  // none empty, no two overlapping
};

}  // namespace platform
