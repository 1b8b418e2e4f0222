// Builds small BMP files byte by byte for the reader and writer tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace gfx::test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A BITMAPINFOHEADER, optionally grown to headerSize with zeros after the first 40 bytes.
inline Bytes InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0,
                        uint32_t colorsUsed = 0, uint32_t headerSize = 40) {
  Bytes h;
  Put32(h, headerSize);
  Put32(h, static_cast<uint32_t>(width));
  Put32(h, static_cast<uint32_t>(height));
  Put16(h, 1);
  Put16(h, bits);
  Put32(h, compression);
  Put32(h, 0);  // image size: readers must not need it
  Put32(h, 2835);
  Put32(h, 2835);
  Put32(h, colorsUsed);
  Put32(h, 0);
  h.resize(headerSize, 0);
  return h;
}

inline Bytes CoreHeader(uint16_t width, uint16_t height, uint16_t bits) {
  Bytes h;
  Put32(h, 12);
  Put16(h, width);
  Put16(h, height);
  Put16(h, 1);
  Put16(h, bits);
  return h;
}

// Palette entries as 0x00RRGGBB, written as 4-byte RGBQUADs (or 3-byte triples).
inline Bytes Palette(std::initializer_list<uint32_t> colours, int entrySize = 4) {
  Bytes p;
  for (uint32_t c : colours) {
    p.push_back(static_cast<uint8_t>(c));
    p.push_back(static_cast<uint8_t>(c >> 8));
    p.push_back(static_cast<uint8_t>(c >> 16));
    if (entrySize == 4) p.push_back(0);
  }
  return p;
}

// The file header, then header, masks or palette, then the pixel data.
inline Bytes BmpFile(const Bytes& header, const Bytes& tables, const Bytes& pixels) {
  Bytes f = {'B', 'M'};
  uint32_t offset = static_cast<uint32_t>(14 + header.size() + tables.size());
  Put32(f, static_cast<uint32_t>(offset + pixels.size()));
  Put32(f, 0);
  Put32(f, offset);
  Append(f, header);
  Append(f, tables);
  Append(f, pixels);
  return f;
}

}  // namespace gfx::test
