// The headless desktop takes the ANSI code page to be Windows-1252, as on Western systems.
#pragma once

#include <cstdint>

namespace platform::headless {

char32_t CodePointFromAnsi(uint8_t byte);

}  // namespace platform::headless
