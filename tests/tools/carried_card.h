// The card file a card page carries: base64 of the card packed in zlib's format.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "document/byte_stream.h"
#include "document/zip_handler.h"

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
  try {
    document::MemoryStream stream(std::move(packed));
    return document::UnpackPayload(stream);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace tools
