// What the recipient of a card will meet, in plain words: how large its window is against
// common screens, and each thing that will not show or play as its maker meant.
#pragma once

#include <string>
#include <vector>

#include "animation/group.h"
#include "document/card_document.h"
#include "platform/geometry.h"

namespace making {

struct CardFinding {
  std::string kind;  // a short fixed name for machines, e.g. "window-too-large"
  std::string text;  // one sentence for people
};

struct ScreenFit {
  platform::Size screen;
  bool fits = false;
};

struct CardCheck {
  platform::Size window;
  std::vector<ScreenFit> screens;
  std::vector<CardFinding> findings;
};

CardCheck CheckCard(const document::CardDocument& card, const animation::TSAG& animations);

}  // namespace making
