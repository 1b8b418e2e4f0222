// The animation group the card tool reads a card block's animation section into and writes
// it from. It runs on a desktop of its own with its frame clock switched off: nothing animates
// in the tool.
#pragma once

#include <memory>

#include "animation/group.h"
#include "document/card_document.h"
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

// A card read from a card file's bytes (or a bare block) into a document of the tool's own,
// its animations in the tool's group.
class ToolCard {
 public:
  // False with the loader's error text when the bytes hold no card that loads.
  bool Load(const std::string& cardFile, std::string& error);

  document::CardDocument& Card() { return card_; }
  animation::TSAG& Group() { return animations_.Group(); }

 private:
  ToolAnimations animations_;
  document::CardDocument card_{nullptr, &animations_.Group()};
};

}  // namespace making
