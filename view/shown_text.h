// Fixed texts of the card's presentation, in English in the code, pass through the language
// table at the moment they are shown.
#pragma once

#include <string>

namespace view {

std::string ShownText(const char* english);

}  // namespace view
