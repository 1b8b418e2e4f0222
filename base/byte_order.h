// Fixed-width fields in bytes: little-endian, as Windows file formats store them, and big-endian,
// as PNG does. The pointer forms read bytes the caller has already checked; the byte-string
// forms check for themselves, so that a field of an untrusted file never reads past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

constexpr uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
constexpr uint32_t Le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
constexpr uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Whether width bytes at `at` lie wholly within bytes.
constexpr bool HasBytes(std::string_view bytes, size_t at, size_t width) {
  return at <= bytes.size() && width <= bytes.size() - at;
}

inline const uint8_t* BytesAt(std::string_view bytes, size_t at) {
  return reinterpret_cast<const uint8_t*>(bytes.data()) + at;
}

// A field that does not lie wholly within the bytes reads as 0; callers that must tell a zero
// from a missing field ask HasBytes first.
inline uint16_t ReadLe16(std::string_view bytes, size_t at) {
  return HasBytes(bytes, at, 2) ? Le16(BytesAt(bytes, at)) : 0;
}
inline uint32_t ReadLe32(std::string_view bytes, size_t at) {
  return HasBytes(bytes, at, 4) ? Le32(BytesAt(bytes, at)) : 0;
}
inline uint32_t ReadBe32(std::string_view bytes, size_t at) {
  return HasBytes(bytes, at, 4) ? Be32(BytesAt(bytes, at)) : 0;
}

constexpr void PutLe16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}
constexpr void PutLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> 8 * i);
}
constexpr void PutBe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> 8 * (3 - i));
}

// Writes over bytes that are there: the caller has sized the string.
inline void WriteLe16(std::string& bytes, size_t at, uint16_t value) {
  PutLe16(reinterpret_cast<uint8_t*>(bytes.data()) + at, value);
}
inline void WriteLe32(std::string& bytes, size_t at, uint32_t value) {
  PutLe32(reinterpret_cast<uint8_t*>(bytes.data()) + at, value);
}

inline void AppendLe16(std::string& bytes, uint16_t value) {
  bytes.append(2, '\0');
  WriteLe16(bytes, bytes.size() - 2, value);
}
inline void AppendLe32(std::string& bytes, uint32_t value) {
  bytes.append(4, '\0');
  WriteLe32(bytes, bytes.size() - 4, value);
}
inline void AppendBe32(std::string& bytes, uint32_t value) {
  bytes.append(4, '\0');
  PutBe32(reinterpret_cast<uint8_t*>(bytes.data()) + bytes.size() - 4, value);
}

}  // namespace base
