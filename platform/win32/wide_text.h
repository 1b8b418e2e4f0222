// Texts for the wide (W) calls. Paths are UTF-8 inside the program and go to Windows as UTF-16;
// the card's own texts (captions, the web link) are in the ANSI code page, as they always were.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromAnsi(std::string_view ansi);

}  // namespace platform::win32
