// The frame around the card picture: the main frame of pSize one-pixel rings shading from the
// edges to a ridge, then the extra bands, each a gradient between its two colours.
#pragma once

#include <vector>

#include "document/frame_bands.h"
#include "document/frame_styles.h"
#include "gfx/bitmap.h"

namespace view {

// The colour of every ring the frame draws, indexed by its distance from the outer edge.
// Where two rings fall on the same distance the later one is kept, as on screen.
std::vector<gfx::Colour> FrameRingColours(const document::FrameSettings& frame,
                                          const document::FrameBandTable& bands);

// Draws the rings along the canvas's edges; what lies inside them is left as it was.
void DrawFrame(gfx::Bitmap& canvas, const document::FrameSettings& frame,
               const document::FrameBandTable& bands);

}  // namespace view
