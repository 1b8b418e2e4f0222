// The headless desktop runs on Linux but is handed Windows-shaped paths: "\" separates folders.
#pragma once

#include <string>

namespace platform::headless {

std::string NativePath(const std::string& path);

}  // namespace platform::headless
