/*
 * Measures the card's window against the screen and, when it is too large, works out the room left
 * for the picture, rescales the picture's file to fit it and moves each effect's place by the same
 * ratio. The card and its effects are changed only after the scaling has succeeded, so a failure
 * leaves both as they were. PlaceBeforeFit undoes the move for one coordinate; its rounding up
 * pairs with the rounding down in Scaled, so the two must change together.
 */
#include "tools/making/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "tools/making/card_media.h"
#include "tools/making/card_window.h"
#include "tools/photos/photo_files.h"

namespace making {
namespace {

// The largest size of the picture's aspect ratio within room, in whole pixels.
platform::Size Fitted(platform::Size picture, platform::Size room) {
  // Cross products compare the two shapes without division, in 64 bits so that they do not
  // overflow. 4000 x 3000 in a room of 1000 x 800: 3000000 <= 3200000, so the width binds and the
  // height is 3000 * 1000 / 4000 = 750. The lower bound of 1 keeps a very flat or narrow picture
  // from losing a side.
  const int64_t w = picture.width, h = picture.height;
  if (room.width * h <= room.height * w) {
    return {room.width, static_cast<int>(std::max<int64_t>(1, h * room.width / w))};
  }
  return {static_cast<int>(std::max<int64_t>(1, w * room.height / h)), room.height};
}

// Rounded toward the top left, as the picture's own size is rounded down.
int32_t Scaled(int32_t position, int fitted, int original) {
  // floor, not a cast alone, because places may be negative: -5 at half size is -3, where
  // truncation would give -2.
  return static_cast<int32_t>(std::floor(static_cast<double>(position) * fitted / original));
}

}  // namespace

// With fitted 2 and original 3, place 1 gives ceil(1.5) = 2, which Scaled takes back to floor(4/3)
// = 1. A fitted size below 1 cannot be divided by, so the place is returned unchanged.
int32_t PlaceBeforeFit(int32_t place, int fitted, int original) {
  if (fitted < 1 || fitted == original) return place;
  return static_cast<int32_t>(std::ceil(static_cast<double>(place) * original / fitted));
}

bool FitCardToScreen(document::CardDocument& card, animation::TSAG& group, platform::Size screen,
                     PictureFit& fit, std::string& note, std::string& error) {
  const gfx::Bitmap& image = card.Picture().Image();
  // A copy of the size, still needed for the effects and the note after SetpPicture has replaced
  // the picture.
  const platform::Size picture{image.Width(), image.Height()};
  fit = {picture, picture};
  const platform::Size window = CardWindowSizeOf(card);
  if (FitsOn(window, screen)) return true;
  // Frame and message panel keep their size; only the picture gives way.
  const platform::Size room{screen.width - (window.width - picture.width),
                            screen.height - (window.height - picture.height)};
  if (room.width < 1 || room.height < 1 || picture.width < 1 || picture.height < 1) {
    error = "the frame and message panel alone are larger than a " + SizeText(screen) +
            " screen; choose a narrower frame (\"size\", \"bands\") or a larger --screen";
    return false;
  }
  const platform::Size fitted = Fitted(picture, room);
  // Reached only when the window is too large: a card without a picture of its own passes as long
  // as it fits.
  if (card.Picture().GetOrigin() != document::CardPicture::Origin::Bitmap &&
      card.Picture().GetOrigin() != document::CardPicture::Origin::Jpeg) {
    error = "the card window is " + SizeText(window) + " and the card has no picture of its own to scale";
    return false;
  }
  std::string scaled;
  document::Bytes payload;
  if (!tools::ScalePictureFile(card.Picture().File(), fitted.width, fitted.height, scaled, error) ||
      !PicturePayload(scaled, payload, error)) {
    error = "the picture " + error;
    return false;
  }
  card.SetpPicture(payload);
  fit.after = fitted;
  for (int32_t i = 0; i <= group.EffectHigh(); ++i) {
    animation::TEffectRecord& effect = group.Effect(i);
    effect.X = Scaled(effect.X, fitted.width, picture.width);
    effect.Y = Scaled(effect.Y, fitted.height, picture.height);
  }
  note = "the card window was " + SizeText(window) + ", larger than a " + SizeText(screen) +
         " screen; the picture was scaled from " + SizeText(picture) + " to " + SizeText(fitted) +
         " and the sprites' places with it (the sprites keep their size), so the window is " +
         SizeText(CardWindowSizeOf(card));
  return true;
}

}  // namespace making
