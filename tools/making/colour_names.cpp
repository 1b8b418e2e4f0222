/*
 * Turns colour text into the number a card stores. Text that starts with "#" goes to the hex
 * reader and all other text to the name table; both answer with red in the high byte, and
 * ParseColour then swaps red and blue.
 */
#include "tools/making/colour_names.h"

#include <algorithm>
#include <array>
#include <utility>

namespace making {
namespace {

// Written as #RRGGBB reads.
constexpr std::array<std::pair<std::string_view, uint32_t>, 18> kNames = {{
    {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"grey", 0x808080},
    {"white", 0xFFFFFF},  {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080},
    {"fuchsia", 0xFF00FF}, {"green", 0x008000}, {"lime", 0x00FF00},   {"olive", 0x808000},
    {"yellow", 0xFFFF00}, {"navy", 0x000080},   {"blue", 0x0000FF},   {"teal", 0x008080},
    {"aqua", 0x00FFFF},   {"orange", 0xFFA500},
}};

std::optional<uint32_t> HexRgb(std::string_view digits) {
  if (digits.size() != 6) return std::nullopt;
  uint32_t rgb = 0;
  for (char c : digits) {
    int value = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (value < 0) return std::nullopt;
    // Each digit moves the earlier ones up four bits, so six digits fill exactly 24 bits.
    rgb = rgb << 4 | static_cast<uint32_t>(value);
  }
  return rgb;
}

std::optional<uint32_t> NamedRgb(std::string_view text) {
  for (const auto& [name, rgb] : kNames) {
    // This form of std::equal also compares lengths, so "blu" does not match "blue". Only the
    // input is lowered, so names in the table must be lower case.
    if (std::equal(name.begin(), name.end(), text.begin(), text.end(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        })) {
      return rgb;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<int32_t> ParseColour(std::string_view text) {
  std::optional<uint32_t> rgb = text.starts_with('#') ? HexRgb(text.substr(1)) : NamedRgb(text);
  if (!rgb) return std::nullopt;
  const uint32_t red = *rgb >> 16, green = (*rgb >> 8) & 0xFF, blue = *rgb & 0xFF;
  // "orange" is 0xFFA500, giving red 0xFF, green 0xA5 and blue 0, and is returned as 0x00A5FF.
  return static_cast<int32_t>(blue << 16 | green << 8 | red);
}

}  // namespace making
