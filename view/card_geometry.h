// Where things lie in the card window: the frame's inset all round, the picture inside it and
// the message panel directly below the picture, inside the frame.
#pragma once

#include <cstdint>

#include "gfx/rect.h"
#include "platform/geometry.h"

namespace view {

// The window: the picture plus the inset on every side, plus the panel's height when shown.
platform::Size CardWindowSize(platform::Size picture, int inset, bool messageVisible, int panelHeight);

// The largest window the card is drawn in. Its back buffer and the window's own copy of the
// image are the largest buffers a card can ask for, and a 32-bit player must hold both beside
// the picture, its layer, the strips and the about picture. 96 Mpixel (384 MB a buffer) takes
// the largest picture with a frame of some 900 pixels round a square one. Mouse messages carry
// client coordinates as signed 16-bit numbers, hence the side.
inline constexpr int kMaxWindowSide = 32767;
inline constexpr int64_t kMaxWindowPixels = int64_t{96} << 20;

constexpr bool CardWindowSizeAllowed(platform::Size window) {
  return window.width <= kMaxWindowSide && window.height <= kMaxWindowSide &&
         int64_t{window.width} * window.height <= kMaxWindowPixels;
}

// The panel's place in a window client area of the given size: the band of panelHeight rows
// just inside the bottom of the frame, as wide as the picture.
gfx::Rect MessagePanelBounds(platform::Size client, int inset, int panelHeight);

}  // namespace view
