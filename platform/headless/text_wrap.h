// Breaks text into lines the way a multi-line edit control wraps it: at line breaks, and at
// spaces when a line would grow wider than the width; a word wider than a line is split.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace platform::headless {

// Advance widths of the 256 ANSI characters in the panel's font (no kerning, so a text's
// width is the sum of its characters'). Linear in the text's length.
using CharAdvances = std::array<int, 256>;

std::vector<std::string> WrapText(const std::string& text, int width, const CharAdvances& advances);

}  // namespace platform::headless
