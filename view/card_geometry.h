// Where things lie in the card window: the frame's inset all round, the picture inside it and
// the message panel directly below the picture, inside the frame.
#pragma once

#include "gfx/rect.h"
#include "platform/geometry.h"

namespace view {

// The window: the picture plus the inset on every side, plus the panel's height when shown.
platform::Size CardWindowSize(platform::Size picture, int inset, bool messageVisible, int panelHeight);

// The panel's place in a window client area of the given size: the band of panelHeight rows
// just inside the bottom of the frame, as wide as the picture.
gfx::Rect MessagePanelBounds(platform::Size client, int inset, int panelHeight);

}  // namespace view
