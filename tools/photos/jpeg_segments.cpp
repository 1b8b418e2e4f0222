/*
 * Walks a JPEG's marker segments by their length fields up to the start of scan, and searches that
 * list for the frame header to get the stored size.
 */
#include "tools/photos/jpeg_segments.h"

#include <cstdint>

#include "tools/photos/jfif.h"

namespace tools {
namespace {

uint8_t Byte(const std::string& bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

// Start-of-frame markers: C0 to CF but for DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<std::vector<JpegSegment>> JpegHeaderSegments(const std::string& jpeg) {
  if (!IsJpeg(jpeg)) return std::nullopt;
  std::vector<JpegSegment> segments;
  size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (Byte(jpeg, at) != 0xFF) return std::nullopt;
    if (Byte(jpeg, at + 1) == 0xDA) return segments;
    // The length field counts itself but not the marker: 00 10 gives 2 + 16 = 18. A size under 4
    // means a length too small to cover its own two bytes.
    const size_t size = 2 + (static_cast<size_t>(Byte(jpeg, at + 2)) << 8 | Byte(jpeg, at + 3));
    if (size < 4 || at + size > jpeg.size()) return std::nullopt;
    segments.push_back({at, size});
    at += size;
  }
  // Running out of bytes before a start of scan counts as damage, however whole the segments so
  // far.
  return std::nullopt;
}

std::optional<std::pair<int, int>> JpegFrameSize(const std::string& jpeg) {
  const std::optional<std::vector<JpegSegment>> segments = JpegHeaderSegments(jpeg);
  if (!segments) return std::nullopt;
  for (const JpegSegment& segment : *segments) {
    // Marker, length, precision, then height and width, big-endian.
    if (!IsFrameHeader(Byte(jpeg, segment.start + 1)) || segment.size < 9) continue;
    // The bytes 02 58 03 20 here mean height 600 and width 800, returned as {800, 600}.
    const size_t at = segment.start + 5;
    return std::pair<int, int>{Byte(jpeg, at + 2) << 8 | Byte(jpeg, at + 3), Byte(jpeg, at) << 8 | Byte(jpeg, at + 1)};
  }
  return std::nullopt;
}

}  // namespace tools
