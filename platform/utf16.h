// Paths are UTF-8 inside the program; Windows' wide calls take UTF-16. Any UTF-16 text survives
// the way there and back, even a file name with an unpaired surrogate (Windows allows them): such
// a surrogate travels as the three-byte form of its own value, as WTF-8 does, and comes back as
// itself. Malformed UTF-8 (stray or missing continuation bytes, overlong forms, values beyond
// U+10FFFF) becomes U+FFFD, one for each maximal ill-formed part, as Unicode recommends.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace platform
