// SHA-256 of a byte string, as lower-case hex, for the tool's media summaries.
// Written here because the Windows builds of the tool link no library that has it: no OpenSSL
// there, and zlib, the one library every build shares, has no SHA-256.
#pragma once

#include <string>
#include <string_view>

namespace tools {

std::string Sha256Hex(std::string_view data);

}  // namespace tools
