// DecodeJpeg over libjpeg-turbo.
#include <bit>
#include <csetjmp>
#include <new>
#include <utility>

// clang-format off
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t without including them
#include <jpeglib.h>
// clang-format on

#include "gfx/jpeg_decoder.h"

namespace gfx {
namespace {

// Each scan of a progressive file makes another pass over the whole image; a few hundred is
// far beyond any real encoder and stops files built to keep the decoder busy.
constexpr int kMaxScans = 500;
// Even a plain image needs at least one bit for each 8 x 8 block it holds; files far shorter
// than their stated size would only keep the decoder busy painting grey.
constexpr uint64_t kMaxPixelsPerByte = 1024;
// Progressive files buffer all coefficients of the largest allowed image within this.
constexpr long kMaxDecoderMemory = 1024L * 1024 * 1024;

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// decoding call instead of ending the process.
struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Abort(j_common_ptr info, const char* message) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(manager->message, sizeof manager->message, "%s", message);
  longjmp(manager->jump, 1);
}

[[noreturn]] void ExitWithError(j_common_ptr info) {
  char message[JMSG_LENGTH_MAX];
  info->err->format_message(info, message);
  Abort(info, message);
}

// Warnings (such as data ending early, which decodes as grey) are not worth a word.
void IgnoreMessage(j_common_ptr) {}

void LimitScans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxScans) Abort(info, "JPEG file has too many scans");
}

// Pixels come out as the bytes B, G, R, X of a little-endian 0x00RRGGBB; X is 0xFF, cleared
// afterwards.
constexpr J_COLOR_SPACE kPixelColourSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Holds nothing with a destructor, so that the jump back from libjpeg skips no cleanup.
bool Decode(const uint8_t* data, size_t size, Bitmap& image, ErrorManager& errors) {
  jpeg_decompress_struct info;
  jpeg_progress_mgr progress;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ExitWithError;
  errors.base.output_message = IgnoreMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxDecoderMemory;
  progress.progress_monitor = LimitScans;
  info.progress = &progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!ImageSizeAllowed(info.image_width, info.image_height)) {
    Abort(reinterpret_cast<j_common_ptr>(&info), "Unsupported JPEG size");
  }
  if (uint64_t{info.image_width} * info.image_height > size * kMaxPixelsPerByte) {
    Abort(reinterpret_cast<j_common_ptr>(&info), "JPEG data too short for its size");
  }
  if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
      info.jpeg_color_space != JCS_RGB) {
    Abort(reinterpret_cast<j_common_ptr>(&info), "Unsupported JPEG colour space");
  }
  info.out_color_space = kPixelColourSpace;
  jpeg_start_decompress(&info);

  // No exception may leave with the decoder still holding its memory; longjmp out of a catch
  // block would skip the exception's own clean-up, so the failure is noted first.
  bool allocated = true;
  try {
    image.Resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height), 0);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) Abort(reinterpret_cast<j_common_ptr>(&info), "Out of memory");
  while (info.output_scanline < info.output_height) {
    Pixel* row = image.Row(static_cast<int>(info.output_scanline));
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < image.Width(); ++x) row[x] &= 0xFFFFFF;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap& bitmap, std::string& error) {
  Bitmap image;
  ErrorManager errors;
  if (!Decode(data, size, image, errors)) {
    error = errors.message;
    return false;
  }
  bitmap = std::move(image);
  return true;
}

}  // namespace gfx
