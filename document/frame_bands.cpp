/*
 * Keeps a fixed table of frame bands and converts it to and from bytes. Clearing and SetBand
 * maintain bandsWidth_ as a running sum, and Decode goes through them, so the sum follows the
 * table.
 */
#include "document/frame_bands.h"

#include <algorithm>

#include "base/byte_order.h"

namespace document {
namespace {

void PutColour(Bytes& out, int32_t colour) { base::AppendLe32(out, static_cast<uint32_t>(colour)); }

int32_t GetColour(std::string_view bytes, size_t at) { return static_cast<int32_t>(base::ReadLe32(bytes, at)); }

}  // namespace

void FrameBandTable::ClearFrameBands() {
  bands_.fill(TFrameBand{});
  bandsWidth_ = 0;
}

void FrameBandTable::SetBand(size_t index, const TFrameBand& band) {
  // Must run before the old band is overwritten: going from width 3 to 5 adds 2.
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
  // A text of 20 bytes gives 2 bands and leaves 2 bytes unread.
  size_t count = std::min(text.size() / kEncodedBandSize, kCount);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = i * kEncodedBandSize;
    SetBand(i, {GetColour(text, at), GetColour(text, at + 4), static_cast<uint8_t>(text[at + 8])});
  }
}

}  // namespace document
