/*
 * Converts between Windows-1252 and UTF-8 one character at a time, with a code point as the step
 * between. One table serves both directions: indexed by byte when decoding, searched by code point
 * when encoding. The strict and the lossy encoder share the same helpers and differ in what they
 * do when one of them returns nothing.
 */
#include "base/windows_1252.h"

namespace base {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of Windows-1252 equals Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough, as the largest code point passed in is the table's 0x2122. The euro sign
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::optional<char> ByteOf(char32_t c) {
  // 0x80 to 0x9F must go through the table: 0x81 is listed there and maps to itself, while 0x80 is
  // not and gives nothing.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence at text[i], moving i past it; nothing when it is malformed.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& i) {
  // The caller makes sure that i is within the text.
  auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  // Checked ahead of the loop, so that reading the following bytes cannot run past the end.
  if (extra < 0 || text.size() - i < static_cast<size_t>(extra)) return std::nullopt;
  // The mask strips the length bits: for E2, extra is 2, the mask 0x0F and the result 2.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    auto next = static_cast<uint8_t>(text[i++]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below the 0x800 that three bytes
  // must reach.
  if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

}  // namespace

char32_t CodePointOfWindows1252(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text) AppendUtf8(out, CodePointOfWindows1252(static_cast<uint8_t>(byte)));
  return out;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    std::optional<char32_t> c = NextCodePoint(text, i);
    if (!c) return std::nullopt;
    std::optional<char> byte = ByteOf(*c);
    if (!byte) return std::nullopt;
    out.push_back(*byte);
  }
  return out;
}

std::string Utf8ToWindows1252Lossy(std::string_view text) {
  constexpr char kDefaultCharacter = '?';
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    std::optional<char32_t> c = NextCodePoint(text, i);
    // A malformed sequence costs its lead byte only, so the text after it still reads.
    if (!c) i = start + 1;
    // A well-formed character that the code page lacks leaves i past its whole sequence, so it
    // costs a single "?".
    std::optional<char> byte = c ? ByteOf(*c) : std::nullopt;
    out.push_back(byte.value_or(kDefaultCharacter));
  }
  return out;
}

}  // namespace base
