// The cards' texts are Windows-1252 bytes (the ANSI code page of Western systems); the tool,
// the page and the headless desktop speak Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Every byte has a character: the five bytes that Windows-1252 leaves unassigned map to the
// control characters of the same value, as Windows itself converts them.
char32_t CodePointOfWindows1252(uint8_t byte);

std::string Windows1252ToUtf8(std::string_view text);

// Nothing when the UTF-8 text is malformed or holds a character that Windows-1252 lacks.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

// What an ANSI window makes of typed Unicode text: each character the code page lacks, and each
// malformed sequence, becomes one "?" (Windows' default character, without its best-fit guesses).
std::string Utf8ToWindows1252Lossy(std::string_view text);

}  // namespace base
