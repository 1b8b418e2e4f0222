// Players find a JPEG picture by its JFIF header near the start of the payload; camera photos
// often open with an Exif segment instead and would not show. This puts a JFIF header in.
#pragma once

#include <string>

namespace tools {

bool IsJpeg(const std::string& file);

// Whether the segment right after the start-of-image marker is a JFIF APP0.
bool StartsWithJfif(const std::string& jpeg);

// Inserts a minimal JFIF APP0 segment (version 1.01, no units, 1:1 density, no thumbnail) right
// after the start-of-image marker. The JPEG must not start with one already.
std::string InsertJfifSegment(const std::string& jpeg);

}  // namespace tools
