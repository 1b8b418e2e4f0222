// Arithmetic on card colours (red in the low byte, then green, then blue): the shading of the
// frame rings and the highlight text of a hovered label.
#pragma once

#include <cstdint>

#include "gfx/bitmap.h"

namespace view {

using gfx::Colour;

constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

// Each channel times percent / 100, truncated.
Colour ScaleColour(Colour colour, int percent);

// Each channel (a × percent + b × (100 − percent)) / 100: percent 100 gives a, 0 gives b.
Colour BlendColours(int percent, Colour a, Colour b);

// The brightest of red, green and blue.
int MaxChannel(Colour colour);

// Text colour that reads on a background of the given colour: white for the middle greys,
// where the inverse would be grey on grey, otherwise the inverse (high byte kept).
Colour ContrastColour(Colour colour);

}  // namespace view
