/*
 * Checks bit-field colour masks and builds, for one channel, the two 256-entry tables that turn a
 * stored field into a byte and a byte into a field already shifted into place.
 */
#include "gfx/bmp_format.h"

#include <bit>

namespace gfx::bmp {

bool MasksFit(const uint32_t masks[3], uint16_t bitsPerPixel) {
  uint32_t seen = 0;
  for (int i = 0; i < 3; ++i) {
    const uint32_t mask = masks[i];
    const int shift = mask ? std::countr_zero(mask) : 0;
    // Shifted down, a contiguous mask is one run of ones: 0x7C00 becomes 0x1F, five ones for five
    // set bits. A zero mask passes.
    if (std::countr_one(mask >> shift) != std::popcount(mask) || (seen & mask)) return false;
    seen |= mask;
  }
  return bitsPerPixel >= 32 || seen >> bitsPerPixel == 0;
}

void BitFieldChannel::SetMask(uint32_t mask) {
  int shift = mask ? std::countr_zero(mask) : 0;
  int bits = std::popcount(mask);
  mask_ = mask;
  shift_ = shift;
  dropped_ = bits > 8 ? bits - 8 : 0;
  int kept = bits - dropped_;

  widen_.fill(0);
  if (kept > 0) {
    for (uint32_t v = 0; v < (1u << kept); ++v) {
      uint32_t top = v << (8 - kept);
      uint32_t byte = top;
      // With five bits kept, 10110 becomes 10110000 and then 10110101.
      for (int s = kept; s < 8; s += kept) byte |= top >> s;
      widen_[v] = static_cast<uint8_t>(byte);
    }
  }
  for (uint32_t value = 0; value < 256; ++value) {
    // The byte repeated from the top down to fill all of the channel's bits.
    uint64_t repeated = 0;
    int have = 0;
    while (have < bits) {
      repeated = repeated << 8 | value;
      have += 8;
    }
    uint64_t field = bits ? repeated >> (have - bits) : 0;
    narrow_[value] = static_cast<uint32_t>(field << shift_);
  }
}

}  // namespace gfx::bmp
