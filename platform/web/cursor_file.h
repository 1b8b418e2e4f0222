// The image the page shows as the card cursor: a cursor file as it is, or the first frame of an
// animated cursor, with its hot spot.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::web {

struct CursorImage {
  std::vector<uint8_t> bytes;  // a .cur file
  int hotX = 0;
  int hotY = 0;
};

// Nothing when the bytes are neither a cursor file nor an animated cursor with a frame.
std::optional<CursorImage> CursorImageOf(const std::vector<uint8_t>& file);

}  // namespace platform::web
