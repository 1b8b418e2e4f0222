/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Towards UTF-16, DecodeOne reads a
 * value and moves the index on, and values from 0x10000 up are split into a surrogate pair.
 * Towards UTF-8, pairs are joined first and AppendUtf8 then writes one to four bytes.
 */
#include "platform/utf16.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The range the second byte of a sequence must lie in; it rules out overlong forms and values
// beyond U+10FFFF. Surrogates (ED A0..BF) are let through on purpose, see the header.
bool SecondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return IsContinuation(second);
  }
}

// Decodes the sequence at text[i] and moves i past it, or past its ill-formed part.
char32_t DecodeOne(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  size_t length = 0;
  char32_t value = 0;
  // C0 and C1 are left out because they could only start overlong forms; F5 and above would exceed
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return kReplacement;
  }
  for (size_t k = 1; k < length; ++k) {
    if (i >= text.size()) return kReplacement;
    const auto byte = static_cast<unsigned char>(text[i]);
    // The offending byte is not consumed, so it starts the next sequence: E2 82 41 gives one
    // U+FFFD and then "A".
    if (k == 1 ? !SecondByteFits(lead, byte) : !IsContinuation(byte)) return kReplacement;
    // Each continuation byte adds six bits: E2 82 AC grows from 2 to 0x82 to 0x20AC.
    value = (value << 6) | (byte & 0x3F);
    ++i;
  }
  return value;
}

void AppendUtf8(char32_t value, std::string& out) {
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (value >> 18));
    out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string result;
  // Enough for the whole result: one to three bytes become one unit, four bytes become two.
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t value = DecodeOne(text, i);
    if (value < 0x10000) {
      result += static_cast<char16_t>(value);
    } else {
      // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D, its lower ten DE00.
      result += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
      result += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
    }
  }
  return result;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t value = text[i];
    // A surrogate without its partner falls through and is written as three bytes, D800 as ED A0
    // 80.
    if (IsHighSurrogate(value) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      value = 0x10000 + ((value - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    AppendUtf8(value, result);
  }
  return result;
}

}  // namespace platform
