// JPEG card pictures: decoding must fail cleanly or give an image within the size limits.
#include <cstdlib>
#include <string>

#include "gfx/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::Bitmap bitmap;
  std::string error;
  if (gfx::DecodeJpeg(data, size, bitmap, error) &&
      !gfx::ImageSizeAllowed(bitmap.Width(), bitmap.Height())) {
    std::abort();
  }
  return 0;
}
