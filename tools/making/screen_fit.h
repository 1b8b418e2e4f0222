// Making a card's window fit a screen by scaling its picture down, the sprites' places with it.
#pragma once

#include <string>

#include "animation/group.h"
#include "document/card_document.h"
#include "platform/geometry.h"

namespace making {

// The picture's size before and after a fit: the same when the card was not fitted.
struct PictureFit {
  platform::Size before, after;
};

// Scales the card's picture down, keeping its aspect ratio and file format, so that the card
// window fits the screen, and moves the effects' places in the picture with it (the sprites
// keep their size). fit gives the picture's sizes; note says what it did, and stays empty when
// the window fits already. False
// with error set when the frame and message panel alone are larger than the screen or the
// picture cannot be scaled.
bool FitCardToScreen(document::CardDocument& card, animation::TSAG& group, platform::Size screen,
                     PictureFit& fit, std::string& note, std::string& error);

// The place on the picture before the fit that the fit moves to place on the fitted one (the
// smallest, so that making the card again puts the sprite exactly there).
int32_t PlaceBeforeFit(int32_t place, int fitted, int original);

}  // namespace making
