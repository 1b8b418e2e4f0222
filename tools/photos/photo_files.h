// Camera photos made fit for a card: JPEGs stored sideways turned the right way up, and
// pictures too large for a screen scaled down. The Linux build does this with libexif,
// libjpeg-turbo and stb's resampler; a build without them says so instead.
#pragma once

#include <string>

namespace tools {

// The Exif orientation of a JPEG file (1 to 8, 1 being upright); 1 when it has none, when the
// tag is damaged, or when this build cannot read it.
int ExifOrientation(const std::string& jpeg);

struct UprightJpeg {
  std::string file;
  bool lossless = false;  // turned without decoding, so no quality was lost
};

// The JPEG turned the way its Exif orientation says, with the orientation reset to upright
// and every other marker kept where it can be. Losslessly where the image's size allows;
// otherwise decoded, turned and encoded again at high quality. False with error set when the
// file cannot be decoded.
bool TurnJpegUpright(const std::string& jpeg, int orientation, UprightJpeg& upright,
                     std::string& error);

// A BMP or JPEG file scaled to width x height in its own format (a JPEG is decoded at the
// smallest of libjpeg's scales still larger than that, then filtered down). False with error
// set when the file cannot be decoded or this build cannot scale.
bool ScalePictureFile(const std::string& file, int width, int height, std::string& scaled,
                      std::string& error);

}  // namespace tools
