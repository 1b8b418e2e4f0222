#include "gfx/bitmap.h"

namespace gfx {

void Bitmap::Resize(int width, int height, Pixel fill) {
  const int newWidth = width > 0 ? width : 0;
  const int newHeight = height > 0 ? height : 0;
  // 64-bit count: on a 32-bit build width × height can pass what size_t holds.
  const uint64_t count = static_cast<uint64_t>(newWidth) * static_cast<uint64_t>(newHeight);
  if (count > std::vector<Pixel>().max_size()) throw std::bad_alloc();
  std::vector<Pixel> pixels(static_cast<size_t>(count), fill);
  pixels_.swap(pixels);
  width_ = newWidth;
  height_ = newHeight;
}

}  // namespace gfx
