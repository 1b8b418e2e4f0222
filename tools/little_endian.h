// Little-endian fields in byte strings, as Windows file formats store them. Callers check that
// the field lies within the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tools {

inline uint32_t ReadLe(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

inline void WriteLe(std::string& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

inline void AppendLe(std::string& bytes, uint32_t value, int width) {
  bytes.append(static_cast<size_t>(width), '\0');
  WriteLe(bytes, bytes.size() - width, value, width);
}

}  // namespace tools
