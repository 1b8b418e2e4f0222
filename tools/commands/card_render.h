// A card as the player shows it, drawn on the headless desktop.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/bitmap.h"

namespace tools {

enum class HoveredLabel { None, Web, Menu };

struct RenderOptions {
  std::string card;  // the card file
  // Milliseconds after the start at which the sprites are shown.
  uint32_t at = 0;
  HoveredLabel hover = HoveredLabel::None;
  // The whole screen of full-screen mode instead of the card window alone.
  bool fullScreen = false;
};

// An hour of animation is more than any card runs before someone looks at it.
inline constexpr uint32_t kMaxRenderTime = 3'600'000;

// The card window (or the screen) as it stands then, message panel included. False with the
// card's last-error text in error when the card does not load.
bool RenderCard(const RenderOptions& options, gfx::Bitmap& image, std::string& error);

}  // namespace tools
