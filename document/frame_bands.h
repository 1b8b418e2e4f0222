// The extra frame bands inside the main frame, and their 9-bytes-a-band text form.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "document/byte_stream.h"

namespace document {

struct TFrameBand {
  int32_t InnerColor = 0xFFFFFF;  // white
  int32_t OuterColor = 0xC0C0C0;  // silver
  uint8_t Width = 0;              // 0: the band is absent
};

class FrameBandTable {
 public:
  static constexpr size_t kCount = 40;
  static constexpr size_t kEncodedBandSize = 9;

  const std::array<TFrameBand, kCount>& Bands() const { return bands_; }
  // The sum of the widths.
  int BandsWidth() const { return bandsWidth_; }

  // Every band back to white, silver, width 0.
  void ClearFrameBands();
  // Sets band index (0-based, below kCount).
  void SetBand(size_t index, const TFrameBand& band);

  // Inner colour, outer colour (each least significant byte first) and width of every band.
  Bytes Encode() const;
  // Clears, then takes as many whole bands as the text holds, at most kCount; trailing bytes
  // of a partial band are ignored.
  void Decode(std::string_view text);

 private:
  std::array<TFrameBand, kCount> bands_{};
  int bandsWidth_ = 0;
};

}  // namespace document
