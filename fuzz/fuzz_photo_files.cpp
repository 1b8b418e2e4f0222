// Photos as make turns and scales them: any bytes give an upright JPEG or a clean failure.
#include <cstdlib>
#include <string>

#include "tools/jfif.h"
#include "tools/photo_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const int orientation = tools::ExifOrientation(file);
  if (orientation < 1 || orientation > 8) std::abort();
  tools::UprightJpeg upright;
  std::string error;
  // Every turn is tried, whatever the file says, so that each path meets damaged data.
  if (tools::TurnJpegUpright(file, size % 8 + 1, upright, error) && !tools::IsJpeg(upright.file)) std::abort();
  std::string scaled;
  tools::ScalePictureFile(file, 7, 5, scaled, error);
  return 0;
}
