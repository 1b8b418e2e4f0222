// The media the project draws itself, for the demo card and for the example that
// `vellumio-card new` writes: no file of anyone else's is needed to make a card.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/bitmap.h"

namespace tools::demo {

// An evening sky over two hills with a setting sun, 400 x 300.
gfx::Bitmap DrawPicture();
// Stripes of the frame colours with a heart in the middle, 240 x 160, for the about screen.
gfx::Bitmap DrawAbout();
// Strips of frames side by side on pure magenta, the colour the sprites see through: a
// twinkling star (4 frames of 24), a ribbon with hearts (1 frame of 160) and a beating heart
// (2 frames of 32).
gfx::Bitmap DrawSparkles();
gfx::Bitmap DrawBanner();
gfx::Bitmap DrawHeart();
// The demo melody: four rising notes (C, E, G and the C above), a quarter of a second each.
constexpr uint8_t kMelodyKeys[] = {72, 76, 79, 84};
constexpr double kNoteSeconds = 0.25;
// The melody as a WAV file: 16-bit mono PCM at 22050 Hz.
std::string DrawMelody();
// A 32 x 32 cursor file of 32 bits per pixel: a small star, its hot spot in the middle.
std::string DrawCursor();

}  // namespace tools::demo
