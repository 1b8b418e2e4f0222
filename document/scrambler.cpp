/*
 * Shifts text by a repeating key; the opposite mode with the same key undoes it.
 */
#include "document/scrambler.h"

namespace document {

Bytes Scramble(std::string_view text, std::string_view key, ScrambleMode mode) {
  if (key.empty()) key = kDefaultScrambleKey;
  Bytes result(text);
  size_t keyPosition = 0;
  for (char& byte : result) {
    auto shift = static_cast<unsigned char>(key[keyPosition]);
    auto value = static_cast<unsigned char>(byte);
    // The cast wraps: 250 + 10 stores 4, and 4 - 10 restores 250.
    byte = static_cast<char>(mode == ScrambleMode::Add ? value + shift : value - shift);
    if (++keyPosition == key.size()) keyPosition = 0;
  }
  return result;
}

}  // namespace document
