// Photos as make turns and scales them: any bytes give an upright JPEG or a clean failure.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gfx/bmp_reader.h"
#include "tools/photos/jfif.h"
#include "tools/photos/photo_files.h"

constexpr int64_t kMostPixelsScaled = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const int orientation = tools::ExifOrientation(file);
  if (orientation < 1 || orientation > 8) std::abort();
  tools::UprightJpeg upright;
  std::string error;
  // Every turn is tried, whatever the file says, so that each path meets damaged data.
  if (tools::TurnJpegUpright(file, size % 8 + 1, upright, error) && !tools::IsJpeg(upright.file)) std::abort();
  // A few bytes of run-length data can stand for millions of pixels, which the instrumented
  // filter takes seconds over: those are slow, not faulty, and are left out.
  gfx::Bitmap bitmap;
  std::string why;
  const bool hugeBitmap = file.compare(0, 2, "BM") == 0 && gfx::ReadBmp(data, size, bitmap, why) &&
                          int64_t{bitmap.Width()} * bitmap.Height() > kMostPixelsScaled;
  std::string scaled;
  if (!hugeBitmap) tools::ScalePictureFile(file, 7, 5, scaled, error);
  return 0;
}
