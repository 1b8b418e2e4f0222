#include "platform/changed_blocks.h"

namespace platform {

void ChangedBlocks::Add(const Rect& block) {
  if (block.Empty()) return;
  // A joined block may reach blocks that the new one did not: look again until none overlaps.
  Rect joined = block;
  for (size_t i = 0; i < blocks_.size();) {
    if (blocks_[i].Intersect(joined).Empty()) {
      ++i;
      continue;
    }
    joined = joined.Joined(blocks_[i]);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  blocks_.push_back(joined);
  if (blocks_.size() <= kMaxBlocks) return;
  Rect all;
  for (const Rect& each : blocks_) all = all.Joined(each);
  blocks_.assign(1, all);
}

}  // namespace platform
