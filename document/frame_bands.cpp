#include "document/frame_bands.h"

#include <algorithm>

namespace document {
namespace {

void PutColour(Bytes& out, int32_t colour) {
  auto value = static_cast<uint32_t>(colour);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

int32_t GetColour(const char* bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return static_cast<int32_t>(value);
}

}  // namespace

void FrameBandTable::ClearFrameBands() {
  bands_.fill(TFrameBand{});
  bandsWidth_ = 0;
}

void FrameBandTable::SetBand(size_t index, const TFrameBand& band) {
  bandsWidth_ += band.Width - bands_[index].Width;
  bands_[index] = band;
}

Bytes FrameBandTable::Encode() const {
  Bytes out;
  out.reserve(kCount * kEncodedBandSize);
  for (const TFrameBand& band : bands_) {
    PutColour(out, band.InnerColor);
    PutColour(out, band.OuterColor);
    out.push_back(static_cast<char>(band.Width));
  }
  return out;
}

void FrameBandTable::Decode(std::string_view text) {
  ClearFrameBands();
  size_t count = std::min(text.size() / kEncodedBandSize, kCount);
  for (size_t i = 0; i < count; ++i) {
    const char* at = text.data() + i * kEncodedBandSize;
    SetBand(i, {GetColour(at), GetColour(at + 4), static_cast<uint8_t>(at[8])});
  }
}

}  // namespace document
