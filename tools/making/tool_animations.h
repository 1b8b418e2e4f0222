// The animation group the card tool reads a card block's animation section into and writes
// it from. It runs on a desktop of its own with its frame clock switched off: nothing animates
// in the tool.
#pragma once

#include <memory>

#include "animation/group.h"
#include "platform/platform.h"

namespace making {

class ToolAnimations {
 public:
  ToolAnimations();
  ~ToolAnimations();
  ToolAnimations(const ToolAnimations&) = delete;
  ToolAnimations& operator=(const ToolAnimations&) = delete;

  animation::TSAG& Group() { return *group_; }

 private:
  std::unique_ptr<platform::Platform> desktop_;
  std::unique_ptr<animation::TSAG> group_;
};

}  // namespace making
