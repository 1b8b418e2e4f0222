// Making a card's window fit a screen by scaling its picture down, the sprites' places with it.
#pragma once

#include <string>

#include "animation/group.h"
#include "document/card_document.h"
#include "platform/geometry.h"

namespace making {

// Scales the card's picture down, keeping its aspect ratio and file format, so that the card
// window fits the screen, and moves the effects' places in the picture with it (the sprites
// keep their size). note says what it did, and stays empty when the window fits already. False
// with error set when the frame and message panel alone are larger than the screen or the
// picture cannot be scaled.
bool FitCardToScreen(document::CardDocument& card, animation::TSAG& group, platform::Size screen,
                     std::string& note, std::string& error);

}  // namespace making
