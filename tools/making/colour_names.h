// Colours as people write them: "#RRGGBB" or a basic web colour name (the sixteen of HTML,
// with "grey" and "orange").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace making {

// The colour as the card stores it (red in the low byte); nothing for any other text. Names
// and hex digits in any letter case.
std::optional<int32_t> ParseColour(std::string_view text);

}  // namespace making
