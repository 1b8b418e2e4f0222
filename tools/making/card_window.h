// The size of the window the player opens for a card, by the player's own geometry, and the
// screens it is measured against.
#pragma once

#include <array>
#include <string>

#include "document/card_document.h"
#include "platform/geometry.h"

namespace making {

platform::Size CardWindowSizeOf(const document::CardDocument& card);

// Common laptop and desktop screens, smallest first; make aims at the first by default.
inline constexpr std::array<platform::Size, 3> kCommonScreens = {{{1280, 720}, {1366, 768}, {1920, 1080}}};

// "W x H", as the tool writes sizes.
inline std::string SizeText(platform::Size size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

inline bool FitsOn(platform::Size window, platform::Size screen) {
  return window.width <= screen.width && window.height <= screen.height;
}

}  // namespace making
