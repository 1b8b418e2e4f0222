// The about picture of a card that brings none: the product name in black on white, as large
// as it fits, inside a thin black frame.
#pragma once

#include <string>

#include "gfx/bitmap.h"
#include "platform/text_renderer.h"

namespace about {

inline constexpr int kDefaultPictureWidth = 500;
inline constexpr int kDefaultPictureHeight = 250;

gfx::Bitmap MakeDefaultPicture(platform::TextRenderer& fonts, const std::string& productName);

// The font size the product name is drawn in: from 72 down in steps of 2 while the name is
// 400 pixels wide or more, or 150 pixels high or more at size 12 and above.
int DefaultPictureFontSize(platform::TextRenderer& fonts, const std::string& productName);

}  // namespace about
