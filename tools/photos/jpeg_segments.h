// The marker segments at the head of a JPEG file, walked without decoding anything.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct JpegSegment {
  size_t start, size;  // the marker included
};

// The marker segments between the start of image and the start of scan; nothing when the
// structure is damaged.
std::optional<std::vector<JpegSegment>> JpegHeaderSegments(const std::string& jpeg);

// The stored width and height from the frame header; nothing when there is none.
std::optional<std::pair<int, int>> JpegFrameSize(const std::string& jpeg);

}  // namespace tools
