#include "view/shown_text.h"

namespace view {

std::string ShownText(const char* english) { return english; }

}  // namespace view
