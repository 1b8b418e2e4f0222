// SHA-256 of a byte string, as lower-case hex, for the tool's media summaries.
#pragma once

#include <string>
#include <string_view>

namespace tools {

std::string Sha256Hex(std::string_view data);

}  // namespace tools
