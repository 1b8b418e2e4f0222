// Breaks text into lines the way a multi-line edit control wraps it: at line breaks, and at
// spaces when a line would grow wider than the width; a word wider than a line is split.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::headless {

std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(const std::string&)>& measureWidth);

}  // namespace platform::headless
