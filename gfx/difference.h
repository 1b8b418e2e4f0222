// Where copying a block of pixels would change anything: a window that shows a frame sends only
// that part of it to the screen.
#pragma once

#include "gfx/bitmap.h"
#include "gfx/rect.h"

namespace gfx {

// The smallest block of target, in target's coordinates, that CopyRectangle(target, x, y,
// source, from) would change; empty when every pixel it would copy is already there. Parts
// outside either bitmap are left out, as the copy leaves them out.
Rect ChangedBlock(const Bitmap& target, int x, int y, const Bitmap& source, const Rect& from);
// Copies only that block, and returns it: what a window presenting the copy has to show anew.
Rect CopyChangedBlock(Bitmap& target, int x, int y, const Bitmap& source, const Rect& from);

}  // namespace gfx
