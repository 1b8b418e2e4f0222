// The player's icon, drawn here at any size: a greeting card (a rounded white frame around an
// evening sky with a setting sun over a hill), smoothed by sampling each pixel 4 × 4 times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// One square image, rows top-down, pixels 0xAARRGGBB (not premultiplied).
struct IconImage {
  int size = 0;
  std::vector<uint32_t> pixels;
};

IconImage DrawAppIcon(int size);

// The sizes the player's icon file holds.
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 256};

// An .ico file of the images: those up to 128 pixels as 32-bit bitmaps with their mask, larger
// ones as PNG, as Windows Vista and later read them.
std::string WriteIcoFile(const std::vector<IconImage>& images);

}  // namespace tools
