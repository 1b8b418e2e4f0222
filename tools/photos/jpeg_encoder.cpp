/*
 * Packs a bitmap's pixels into RGB rows and feeds them one at a time to libjpeg, which writes the
 * compressed file into memory.
 */
#include "tools/photos/jpeg_encoder.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

namespace tools {

std::string EncodeJpeg(const gfx::Bitmap& image, int quality) {
  jpeg_compress_struct compressor{};
  jpeg_error_mgr errors{};
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&compressor, &buffer, &size);
  compressor.image_width = image.Width();
  compressor.image_height = image.Height();
  compressor.input_components = 3;
  compressor.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so the input fields are filled in first; the quality
  // comes after, or the defaults would replace it.
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, quality, TRUE);
  jpeg_start_compress(&compressor, TRUE);
  std::vector<JSAMPLE> row(image.Width() * 3);
  while (compressor.next_scanline < compressor.image_height) {
    const gfx::Pixel* pixels = image.Row(compressor.next_scanline);
    for (int x = 0; x < image.Width(); ++x) {
      // The casts keep the low byte, so pixel 0x123456 gives 0x12, 0x34, 0x56.
      row[3 * x] = static_cast<JSAMPLE>(pixels[x] >> 16);
      row[3 * x + 1] = static_cast<JSAMPLE>(pixels[x] >> 8);
      row[3 * x + 2] = static_cast<JSAMPLE>(pixels[x]);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&compressor, rows, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
  // libjpeg allocated the buffer and jpeg_destroy_compress does not free it, so it is copied, then
  // freed here.
  std::string jpeg(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

}  // namespace tools
