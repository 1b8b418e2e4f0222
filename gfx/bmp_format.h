// Layout constants of the Windows BMP file and the bit-field channel arithmetic shared by the
// BMP reader and writer.
#pragma once

#include <array>
#include <cstdint>

namespace gfx::bmp {

constexpr uint16_t kSignature = 0x4D42;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // the old 16-bit header: palette of 3-byte entries
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kInfoV2HeaderSize = 52;  // the first header size that holds the colour masks
constexpr uint32_t kMasksSize = 12;

enum Compression : uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// What BI_RGB means at 16 and 32 bits per pixel.
constexpr uint32_t kRgb555Masks[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kRgb888Masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};

constexpr uint64_t RowStride(uint64_t width, uint32_t bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// Whether red, green and blue masks can describe a pixel of that many bits: each contiguous,
// none overlapping another, all within the pixel.
bool MasksFit(const uint32_t masks[3], uint16_t bitsPerPixel);

// One colour channel of a bit-field pixel. Channels narrower than 8 bits widen by repeating
// their bits, so that narrowing again gives back the stored value exactly; wider channels keep
// their top 8 bits.
class BitFieldChannel {
 public:
  // The mask's bits must be contiguous (see MasksFit).
  void SetMask(uint32_t mask);

  uint8_t ToByte(uint32_t pixelValue) const {
    return widen_[((pixelValue & mask_) >> shift_) >> dropped_];
  }
  uint32_t FromByte(uint8_t value) const { return narrow_[value]; }

 private:
  uint32_t mask_ = 0;
  int shift_ = 0;
  int dropped_ = 0;  // low bits beyond the 8 that a byte keeps
  std::array<uint8_t, 256> widen_{};
  std::array<uint32_t, 256> narrow_{};
};

}  // namespace gfx::bmp
