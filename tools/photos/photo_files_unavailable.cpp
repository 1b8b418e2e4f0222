// The Windows build of the tool has neither libexif nor libjpeg-turbo: it leaves photos as they
// are and says so when asked to scale one.
#include "tools/photos/photo_files.h"

namespace tools {

int ExifOrientation(const std::string&) { return 1; }

bool TurnJpegUpright(const std::string&, int, UprightJpeg&, std::string& error) {
  error = "cannot be turned by this build of vellumio-card; the Linux build can";
  return false;
}

bool ScalePictureFile(const std::string&, int, int, std::string&, std::string& error) {
  error = "cannot be scaled by this build of vellumio-card; the Linux build can";
  return false;
}

}  // namespace tools
