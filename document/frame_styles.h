// The main frame's settings and the 16 named frame style presets that set them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace document {

// The main frame around the card picture: width, colour (red in the low byte), shade strength,
// ridge position and whether colour and shade change places.
struct FrameSettings {
  uint8_t size = 0;
  int32_t color = 0;
  uint8_t shade = 0;
  uint8_t split = 0;
  bool swapColor = false;

  bool operator==(const FrameSettings&) const = default;
};

struct TFrameStyle {
  uint8_t Shade;
  uint8_t Split;
  bool SwapColor;
  uint8_t Size;    // used only when HasSizeColor
  int32_t Color;   // used only when HasSizeColor
  std::string_view Name;
  bool HasSizeColor;
};

inline constexpr size_t kFrameStyleCount = 16;
extern const std::array<TFrameStyle, kFrameStyleCount> FrameStyles;

// The preset whose name matches in any letter case, or nullptr.
const TFrameStyle* FindFrameStyle(std::string_view name);

// Puts the named preset's values into settings (the first six presets keep size and colour).
// Returns true when that changed anything; an unknown name changes nothing.
bool ApplyFrameStyle(std::string_view name, FrameSettings& settings);

}  // namespace document
