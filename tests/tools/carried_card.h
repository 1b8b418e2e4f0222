// The card file a card page carries: base64 of the card packed in zlib's format.
#pragma once

#include <zlib.h>

#include <string>
#include <string_view>

namespace tools {

// The card's bytes, or empty when the page carries none that unpacks.
inline std::string CarriedCard(std::string_view page) {
  constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const size_t tag = page.find("id=\"card-data\"");
  const size_t start = page.find('>', tag);
  const size_t end = page.find('<', start);
  if (tag == std::string_view::npos || start == std::string_view::npos || end == std::string_view::npos) return {};
  std::string packed;
  uint32_t bits = 0;
  int count = 0;
  for (char c : page.substr(start + 1, end - start - 1)) {
    const size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) continue;  // padding
    bits = bits << 6 | static_cast<uint32_t>(digit);
    if ((count += 6) >= 8) packed += static_cast<char>(bits >> (count -= 8) & 0xFF);
  }
  std::string card(packed.size() * 20 + 1024, '\0');
  uLongf size = card.size();
  if (uncompress(reinterpret_cast<Bytef*>(card.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK) {
    return {};
  }
  card.resize(size);
  return card;
}

}  // namespace tools
