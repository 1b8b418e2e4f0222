// Conversion between the cards' texts (Windows-1252 bytes) and UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tools {

// Every byte has a character: the five bytes that Windows-1252 leaves unassigned map to the
// control characters of the same value, as Windows itself converts them.
std::string Windows1252ToUtf8(std::string_view text);

// Nothing when the UTF-8 text is malformed or holds a character that Windows-1252 lacks.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

}  // namespace tools
