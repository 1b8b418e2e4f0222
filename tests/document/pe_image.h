// Synthetic Windows program images: PE headers with 16 data directories, a checksum and some
// code, signed or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/byte_stream.h"

namespace document::pe_testing {

constexpr size_t kPeHeader = 0x80;
constexpr size_t kOptionalHeader = kPeHeader + 24;
constexpr size_t kChecksum = kOptionalHeader + 64;

inline void Put(Bytes& bytes, size_t at, uint32_t value, size_t width = 4) {
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

inline uint32_t Get(const Bytes& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

struct Layout {
  uint16_t magic;
  size_t directoryCountField;  // in the optional header
  size_t optionalHeaderSize;
};
constexpr Layout kPe32{0x10B, 92, 224};
constexpr Layout kPe32Plus{0x20B, 108, 240};

inline size_t SecurityEntry(const Layout& layout) { return kOptionalHeader + layout.directoryCountField + 4 + 4 * 8; }

// With certificatesSize not zero, a certificate table of that size ends the image. The code
// never spells a card block's texts.
inline Bytes Program(const Layout& layout, uint32_t certificatesSize, uint32_t checksum = 0x1234ABCD) {
  const size_t headersEnd = kOptionalHeader + layout.optionalHeaderSize;
  Bytes image(headersEnd + 512, '\0');
  image.replace(0, 2, "MZ");
  Put(image, 0x3C, kPeHeader);
  image.replace(kPeHeader, 4, std::string("PE\0\0", 4));
  Put(image, kPeHeader + 4 + 16, static_cast<uint32_t>(layout.optionalHeaderSize), 2);
  Put(image, kOptionalHeader, layout.magic, 2);
  Put(image, kChecksum, checksum);
  Put(image, kOptionalHeader + layout.directoryCountField, 16);
  Put(image, SecurityEntry(layout) - 8, 0x5000);  // the directory before the security one
  for (size_t i = headersEnd; i < image.size(); ++i) image[i] = static_cast<char>(i % 64);
  if (certificatesSize != 0) {
    Put(image, SecurityEntry(layout), static_cast<uint32_t>(image.size()));
    Put(image, SecurityEntry(layout) + 4, certificatesSize);
    image.append(certificatesSize, 'S');
  }
  return image;
}

}  // namespace document::pe_testing
