/*
 * Recognises JPEG bytes by their opening markers and puts a ready-made JFIF segment in behind the
 * start-of-image marker, leaving all other bytes as they were.
 */
#include "tools/photos/jfif.h"

namespace tools {
namespace {

constexpr char kStartOfImage[] = "\xFF\xD8";
// APP0 marker, length 16, "JFIF\0", version 1.01, units 0, density 1 x 1, thumbnail 0 x 0.
constexpr char kJfifSegment[] =
    "\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00";
// Leaves out the literal's closing NUL; strlen would stop at the NULs within the segment.
constexpr size_t kJfifSegmentSize = sizeof(kJfifSegment) - 1;

}  // namespace

bool IsJpeg(const std::string& file) { return file.compare(0, 3, "\xFF\xD8\xFF") == 0; }

bool StartsWithJfif(const std::string& jpeg) {
  // Bytes 4 and 5 hold the segment's length, which may vary, and are passed over.
  return jpeg.compare(0, 2, kStartOfImage) == 0 &&
         jpeg.compare(2, 2, "\xFF\xE0", 2) == 0 && jpeg.compare(6, 5, "JFIF\0", 5) == 0;
}

std::string InsertJfifSegment(const std::string& jpeg) {
  std::string out = jpeg;
  out.insert(2, kJfifSegment, kJfifSegmentSize);
  return out;
}

}  // namespace tools
