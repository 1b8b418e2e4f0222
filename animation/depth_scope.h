// Raises a depth counter for the life of a scope, however the scope ends: a strip's load
// depth and the group's stream depth hold off drawing and ticks while they are above 0.
#pragma once

#include <cstdint>

namespace animation {

class DepthScope {
 public:
  explicit DepthScope(int32_t& depth) : depth_(depth) { ++depth_; }
  ~DepthScope() { --depth_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int32_t& depth_;
};

}  // namespace animation
