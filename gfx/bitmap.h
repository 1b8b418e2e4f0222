// A bitmap with 32-bit pixels in memory, rows top-down. Pixels use the layout of a 32-bit
// Windows DIB (bytes B, G, R, unused), so a frame can be handed to the screen without conversion.
// Card colours put red in the lowest byte instead; convert with PixelFromColour/ColourFromPixel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace gfx {

using Pixel = uint32_t;   // 0x00RRGGBB
using Colour = uint32_t;  // 0x00BBGGRR, the card's colour encoding

constexpr Pixel PixelFromColour(Colour c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr Colour ColourFromPixel(Pixel p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// Limits for images decoded from outside bytes: 32767 is the largest frame width a strip
// accepts, and 64 Mpixel (256 MB of pixels) is far beyond any card picture.
constexpr int64_t kMaxImageSide = 32767;
constexpr int64_t kMaxImagePixels = int64_t{64} << 20;

constexpr bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// How the pixels were (or will be) stored in a BMP file, so an unchanged image writes back
// in its own format: bits per pixel, palette, bit-field masks.
struct PixelFormat {
  uint16_t bitsPerPixel = 24;
  std::vector<uint32_t> palette;  // RGBQUAD values as 0x00RRGGBB, for 1, 4 and 8 bits per pixel
  uint32_t redMask = 0, greenMask = 0, blueMask = 0;  // non-zero for bit fields (16 and 32 bits)
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Pixel fill = 0xFFFFFF) { Resize(width, height, fill); }
  Bitmap(const Bitmap& other)
      : width_(other.width_), height_(other.height_), pixels_(Allocate(other.PixelCount())), format_(other.format_) {
    std::copy_n(other.Data(), other.PixelCount(), Data());
  }
  // A bitmap moved from is empty.
  Bitmap(Bitmap&& other) noexcept { Swap(other); }
  // A copy that cannot get its memory leaves this bitmap as it was.
  Bitmap& operator=(const Bitmap& other) {
    Bitmap copy(other);
    Swap(copy);
    return *this;
  }
  Bitmap& operator=(Bitmap&& other) noexcept {
    Bitmap taken(std::move(other));
    Swap(taken);
    return *this;
  }
  void Swap(Bitmap& other) noexcept {
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    pixels_.swap(other.pixels_);
    std::swap(format_, other.format_);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Callers check sizes against their own limits before they get here. Throws std::bad_alloc
  // when the memory is not there, and then leaves the bitmap exactly as it was: size and
  // pixels always agree.
  void Resize(int width, int height, Pixel fill = 0xFFFFFF) {
    const int newWidth = width > 0 ? width : 0;
    const int newHeight = height > 0 ? height : 0;
    // 64-bit count: on a 32-bit build width × height can pass what size_t holds.
    const uint64_t count = static_cast<uint64_t>(newWidth) * static_cast<uint64_t>(newHeight);
    if (count > std::numeric_limits<size_t>::max() / sizeof(Pixel)) throw std::bad_alloc();
    std::unique_ptr<Pixel[]> pixels = Allocate(static_cast<size_t>(count));
    std::fill_n(pixels.get(), static_cast<size_t>(count), fill);
    pixels_.swap(pixels);
    width_ = newWidth;
    height_ = newHeight;
  }

  Pixel* Row(int y) { return pixels_.get() + static_cast<size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.get() + static_cast<size_t>(y) * width_; }
  Pixel& At(int x, int y) { return Row(y)[x]; }
  Pixel At(int x, int y) const { return Row(y)[x]; }
  Pixel* Data() { return pixels_.get(); }
  const Pixel* Data() const { return pixels_.get(); }

  PixelFormat& Format() { return format_; }
  const PixelFormat& Format() const { return format_; }

 private:
  size_t PixelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
  // Uninitialised: every caller writes all the pixels at once. (A vector's element-wise
  // initialisation cost the page milliseconds per buffer.)
  static std::unique_ptr<Pixel[]> Allocate(size_t count) { return std::unique_ptr<Pixel[]>(new Pixel[count]); }

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<Pixel[]> pixels_;
  PixelFormat format_;
};

}  // namespace gfx
