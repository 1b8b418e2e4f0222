// BMP files from cards: reading must fail cleanly or give an image that writes back and
// reads again to the same pixels.
#include <cstdlib>
#include <string>

#include "gfx/bmp_reader.h"
#include "gfx/bmp_writer.h"

namespace {
// Writing back very large images only slows the fuzzer down without reaching new code.
constexpr int64_t kMaxRoundTripPixels = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::Bitmap bitmap;
  std::string error;
  if (!gfx::ReadBmp(data, size, bitmap, error)) return 0;
  if (int64_t{bitmap.Width()} * bitmap.Height() > kMaxRoundTripPixels) return 0;

  std::string file;
  if (!gfx::WriteBmp(bitmap, file, error)) std::abort();
  gfx::Bitmap again;
  if (!gfx::ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), again, error)) {
    std::abort();
  }
  if (again.Width() != bitmap.Width() || again.Height() != bitmap.Height()) std::abort();
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (again.At(x, y) != bitmap.At(x, y)) std::abort();
    }
  }
  return 0;
}
