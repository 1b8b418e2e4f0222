/*
 * Encodes a bitmap into a PNG byte string with libpng. WritePng hands Encode an Output, which
 * libpng gives back to the callbacks: Append adds encoded bytes to its string, and Fail stores the
 * message there and jumps back into Encode. The bytes gather in a local string, so the caller's
 * png changes only on success.
 */
#include "gfx/png_writer.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <new>

namespace gfx {
namespace {

struct Output {
  std::string* bytes;
  char message[200];
};

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* output = static_cast<Output*>(png_get_io_ptr(png));
  try {
    output->bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "Out of memory");
  }
}

void Flush(png_structp) {}

// libpng does not expect its error handler to return, so this ends in a jump to the setjmp in
// Encode, which frees the structures and returns false.
[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  auto* output = static_cast<Output*>(png_get_error_ptr(png));
  std::snprintf(output->message, sizeof output->message, "%s", message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Holds nothing with a destructor, so that the jump back from libpng skips no cleanup.
bool Encode(const Bitmap& bitmap, Output& output) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, Fail, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &output, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.Width()),
               static_cast<png_uint_32>(bitmap.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The rows go out as they are: 32-bit pixels whose unused byte libpng drops.
  if constexpr (std::endian::native == std::endian::little) {
    // In little-endian memory a pixel lies as B, G, R, unused, so the colours are swapped and the
    // filler comes last; big-endian memory has the unused byte first and then R, G, B.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < bitmap.Height(); ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap.Row(y)));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Bitmap& bitmap, std::string& png, std::string& error) {
  if (bitmap.Empty()) {
    error = "An empty image has no PNG form";
    return false;
  }
  std::string bytes;
  // This first message is what the caller sees when libpng returns a null structure without having
  // called Fail.
  Output output{&bytes, "Cannot create the PNG writer"};
  if (!Encode(bitmap, output)) {
    error = output.message;
    return false;
  }
  png = std::move(bytes);
  return true;
}

}  // namespace gfx
