// Finds the font file that stands in for a face name the program asks for.
#pragma once

#include <string>

namespace platform::headless {

// The file for the face, or empty when the machine has no usable font at all. The common
// Windows faces map to their metric-compatible Liberation fonts; other names go through
// fontconfig; DejaVu Sans is the last resort.
std::string FontFileFor(const std::string& faceName, bool bold);

}  // namespace platform::headless
