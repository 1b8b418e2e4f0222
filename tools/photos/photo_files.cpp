/*
 * Reads the Exif orientation of a JPEG, turns a JPEG upright, and scales a JPEG or BMP, taking and
 * returning whole files as strings. Turning first tries to rearrange the compressed data and falls
 * back to decoding, moving the pixels and encoding again. Either way the original's Exif block, if
 * it has a usable orientation entry, is then put into the result with that entry set to 1. Scaling
 * decodes to a bitmap, resamples it and writes the same kind of file. Both JPEG paths check the
 * size in the header before a pixel buffer is allocated.
 */
#include "tools/photos/photo_files.h"

#include <libexif/exif-data.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

#include "gfx/bmp_reader.h"
#include "gfx/bmp_writer.h"
#include "tools/photos/jfif.h"
#include "tools/photos/jpeg_encoder.h"
#include "tools/photos/jpeg_segments.h"

namespace tools {
namespace {

constexpr int kReencodeQuality = 95;
constexpr int kScaledQuality = 92;

// Drops the one reference exif_data_new gave, which frees the data together with its entries.
struct ExifDeleter {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifPointer = std::unique_ptr<ExifData, ExifDeleter>;

// tjDestroy takes decompressor and transformer handles alike, so one pointer type serves both.
struct TurboDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboDeleter>;

// The Exif data of the JPEG as it was stored: libexif's repairs are switched off.
ExifPointer LoadExif(const std::string& jpeg) {
  ExifPointer data(exif_data_new());
  if (!data) return nullptr;
  // A new ExifData has both options on. They are cleared before loading because that is when
  // libexif drops unknown tags and alters entries to fit the specification.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(jpeg.data()),
                      static_cast<unsigned int>(jpeg.size()));
  return data;
}

// Gives null unless the entry is a SHORT with at least two bytes of data, so the callers' two-byte
// reads and writes stay inside it. The entry belongs to data and is valid only as long as data is.
ExifEntry* OrientationEntry(ExifData& data) {
  ExifEntry* entry = exif_content_get_entry(data.ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2) {
    return nullptr;
  }
  return entry;
}

// Ten bytes are the marker, the length and the six-byte signature. The signature is compared
// because other data, such as XMP, uses the same E1 marker. The explicit length 6 keeps the two
// zero bytes, at which a plain literal would end.
bool IsExifSegment(const std::string& jpeg, const JpegSegment& segment) {
  return segment.size >= 10 && static_cast<uint8_t>(jpeg[segment.start + 1]) == 0xE1 &&
         jpeg.compare(segment.start + 4, 6, std::string("Exif\0\0", 6)) == 0;
}

// The JPEG with its Exif segment replaced by exif ("Exif\0\0" and the TIFF data), or with
// exif put after the JFIF header (or the start of image) when it has none.
bool WithExif(const std::string& jpeg, const std::string& exif, std::string& out) {
  std::optional<std::vector<JpegSegment>> segments = JpegHeaderSegments(jpeg);
  // The length field has 16 bits and counts its own two bytes, so exif can hold at most 65533
  // bytes.
  if (!segments || exif.size() + 2 > 0xFFFF) return false;
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>((exif.size() + 2) >> 8);
  segment += static_cast<char>((exif.size() + 2) & 0xFF);
  segment += exif;
  // The first Exif segment is replaced where it stands, so the segments around it keep their
  // order; a second one would stay as it is.
  for (const JpegSegment& existing : *segments) {
    if (IsExifSegment(jpeg, existing)) {
      out = jpeg.substr(0, existing.start) + segment + jpeg.substr(existing.start + existing.size);
      return true;
    }
  }
  // A JFIF header belongs directly after the start of image, so exif goes behind it: with an
  // 18-byte JFIF segment at offset 2, that is offset 20.
  size_t insertAt = StartsWithJfif(jpeg) ? segments->front().start + segments->front().size : 2;
  out = jpeg.substr(0, insertAt) + segment + jpeg.substr(insertAt);
  return true;
}

// The Exif block of the JPEG with its orientation set upright; nothing when it has none.
std::optional<std::string> UprightExif(const std::string& jpeg) {
  ExifPointer data = LoadExif(jpeg);
  ExifEntry* entry = data ? OrientationEntry(*data) : nullptr;
  if (!entry) return std::nullopt;
  // The value is written in the byte order of the block itself, the same order ExifOrientation
  // reads it in.
  exif_set_short(entry->data, exif_data_get_byte_order(data.get()), 1);
  unsigned char* saved = nullptr;
  unsigned int size = 0;
  exif_data_save_data(data.get(), &saved, &size);
  if (!saved) return std::nullopt;
  // The saved block starts with the Exif signature, which is the form WithExif expects. The buffer
  // is the caller's to free, hence the copy.
  std::string exif(reinterpret_cast<char*>(saved), size);
  std::free(saved);
  return exif;
}

// width and height must be the stored size or that size under one of TurboJPEG's scaling factors.
// TurboJPEG picks the largest scale that fits in them, and with any other size the picture would
// not fill the tightly packed rgb buffer.
bool Decode(const std::string& jpeg, int width, int height, gfx::Bitmap& image, std::string& error) {
  TurboHandle decoder(tjInitDecompress());
  if (!decoder) {
    error = "the JPEG decoder cannot start";
    return false;
  }
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  if (tjDecompress2(decoder.get(), reinterpret_cast<const unsigned char*>(jpeg.data()),
                    jpeg.size(), rgb.data(), width, 0, height, TJPF_RGB, TJFLAG_ACCURATEDCT) != 0) {
    error = std::string("cannot be decoded: ") + tjGetErrorStr2(decoder.get());
    return false;
  }
  image.Resize(width, height);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    image.Data()[i] = static_cast<gfx::Pixel>(rgb[3 * i]) << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
  }
  return true;
}

// Reads only the header. Callers go on to Decode, which allocates three bytes per pixel, so the
// size has to pass here first.
bool ReadJpegSize(const std::string& jpeg, int& width, int& height, std::string& error) {
  TurboHandle decoder(tjInitDecompress());
  int subsampling = 0, colourspace = 0;
  if (!decoder || tjDecompressHeader3(decoder.get(), reinterpret_cast<const unsigned char*>(jpeg.data()),
                                      jpeg.size(), &width, &height, &subsampling, &colourspace) != 0) {
    error = "is not a JPEG that can be decoded";
    return false;
  }
  // The card's own limit, which also keeps a damaged header from asking for gigabytes.
  if (width <= 0 || height <= 0 || !gfx::ImageSizeAllowed(width, height)) {
    error = "is " + std::to_string(width) + " x " + std::to_string(height) + ", larger than a card picture can be";
    return false;
  }
  return true;
}

// Where the pixel at (x, y) of the upright picture is stored, for each Exif orientation; the
// stored image is width x height, the upright one has the sides swapped for 5 to 8.
gfx::Bitmap Turned(const gfx::Bitmap& stored, int orientation) {
  const int w = stored.Width(), h = stored.Height();
  // Orientations 5 to 8 include a quarter turn or a transposition, so the upright width is the
  // stored height.
  const bool swaps = orientation >= 5;
  gfx::Bitmap upright(swaps ? h : w, swaps ? w : h);
  for (int y = 0; y < upright.Height(); ++y) {
    for (int x = 0; x < upright.Width(); ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        // For a stored 4 x 3 image the upright one is 3 x 4, and its top left pixel (0, 0) comes
        // from (0, 3 - 1 - 0) = (0, 2), the stored bottom left corner: a quarter turn clockwise.
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
        default: break;
      }
      upright.At(x, y) = stored.At(sx, sy);
    }
  }
  return upright;
}

// Returns nothing when the transform fails, which tells TurnJpegUpright to decode instead. With
// 16-pixel blocks a picture 992 wide can be mirrored (62 blocks), but one 1000 wide cannot (62.5).
std::optional<std::string> TurnLosslessly(const std::string& jpeg, int orientation) {
  // Indexed by Exif orientation, with a filler at 0, so the orientation must already lie in 1 to
  // 8. The entries have to agree with the cases in Turned.
  constexpr int kOperations[] = {TJXOP_NONE,      TJXOP_NONE,   TJXOP_HFLIP, TJXOP_ROT180, TJXOP_VFLIP,
                                 TJXOP_TRANSPOSE, TJXOP_ROT90, TJXOP_TRANSVERSE, TJXOP_ROT270};
  TurboHandle transformer(tjInitTransform());
  if (!transformer) return std::nullopt;
  tjtransform transform{};
  transform.op = kOperations[orientation];
  // Perfect or nothing: a turn that would cut off the edge blocks is done by decoding instead.
  transform.options = TJXOPT_PERFECT;
  // Starting from null lets TurboJPEG allocate the result, which is why both ways out release it
  // with tjFree.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  if (tjTransform(transformer.get(), reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), 1,
                  &out, &outSize, &transform, 0) != 0) {
    tjFree(out);
    return std::nullopt;
  }
  std::string turned(reinterpret_cast<char*>(out), outSize);
  tjFree(out);
  return turned;
}

// Spreads the pixels into three bytes each, the interleaved form stb filters, and packs the result
// again. The zero strides in the stb call mean rows without padding, as both vectors are laid out.
// Neither image may be empty; the callers rule that out.
gfx::Bitmap Resampled(const gfx::Bitmap& image, int width, int height) {
  std::vector<unsigned char> in(static_cast<size_t>(image.Width()) * image.Height() * 3);
  for (size_t i = 0; i < in.size() / 3; ++i) {
    const gfx::Pixel pixel = image.Data()[i];
    in[3 * i] = static_cast<unsigned char>(pixel >> 16);
    in[3 * i + 1] = static_cast<unsigned char>(pixel >> 8);
    in[3 * i + 2] = static_cast<unsigned char>(pixel);
  }
  std::vector<unsigned char> out(static_cast<size_t>(width) * height * 3);
  // Filtered in linear light, so that fine detail does not darken as it is averaged.
  stbir_resize_uint8_srgb(in.data(), image.Width(), image.Height(), 0, out.data(), width, height, 0, 3,
                          STBIR_ALPHA_CHANNEL_NONE, 0);
  gfx::Bitmap scaled(width, height);
  for (size_t i = 0; i < out.size() / 3; ++i) {
    scaled.Data()[i] = static_cast<gfx::Pixel>(out[3 * i]) << 16 | out[3 * i + 1] << 8 | out[3 * i + 2];
  }
  return scaled;
}

// libjpeg-turbo's smallest scale at which the image still covers width x height.
tjscalingfactor DecodingScale(int storedWidth, int storedHeight, int width, int height) {
  int count = 0;
  tjscalingfactor* factors = tjGetScalingFactors(&count);
  // Full size is the starting point and stays the answer when no smaller scale covers the target,
  // as in an enlargement.
  tjscalingfactor best{1, 1};
  for (int i = 0; factors && i < count; ++i) {
    const tjscalingfactor& factor = factors[i];
    // For 4000 x 3000 scaled to 900 x 700, 1/4 gives 1000 x 750 and covers it, while 1/8 gives 500
    // x 375 and does not. Comparing widths is enough, since a factor applies to both sides.
    // Factors above 1 never win against the starting 1/1.
    if (TJSCALED(storedWidth, factor) >= width && TJSCALED(storedHeight, factor) >= height &&
        TJSCALED(storedWidth, factor) < TJSCALED(storedWidth, best)) {
      best = factor;
    }
  }
  return best;
}

// The new file is made from pixels alone, so the Exif block, and with it the orientation, does not
// carry over.
bool ScaleJpeg(const std::string& jpeg, int width, int height, std::string& scaled, std::string& error) {
  int storedWidth = 0, storedHeight = 0;
  if (!ReadJpegSize(jpeg, storedWidth, storedHeight, error)) return false;
  const tjscalingfactor scale = DecodingScale(storedWidth, storedHeight, width, height);
  gfx::Bitmap decoded;
  if (!Decode(jpeg, TJSCALED(storedWidth, scale), TJSCALED(storedHeight, scale), decoded, error)) return false;
  scaled = EncodeJpeg(Resampled(decoded, width, height), kScaledQuality);
  return true;
}

bool ScaleBmp(const std::string& bmp, int width, int height, std::string& scaled, std::string& error) {
  gfx::Bitmap image;
  std::string why;
  if (!gfx::ReadBmp(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), image, why)) {
    error = "is not a BMP that can be read: " + why;
    return false;
  }
  // The engine shows a picture without pixels as nothing; there is nothing to filter.
  if (image.Empty()) {
    error = "has no pixels to scale";
    return false;
  }
  gfx::Bitmap resampled = Resampled(image, width, height);
  // Same depth where it can hold the filtered colours; a palette cannot.
  resampled.Format().bitsPerPixel = image.Format().bitsPerPixel >= 16 ? image.Format().bitsPerPixel : 24;
  return gfx::WriteBmp(resampled, scaled, error);
}

}  // namespace

int ExifOrientation(const std::string& jpeg) {
  if (!IsJpeg(jpeg)) return 1;
  ExifPointer data = LoadExif(jpeg);
  ExifEntry* entry = data ? OrientationEntry(*data) : nullptr;
  if (!entry) return 1;
  const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
  // A stored value such as 0 or 9 counts as upright.
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

bool TurnJpegUpright(const std::string& jpeg, int orientation, UprightJpeg& upright, std::string& error) {
  int width = 0, height = 0;
  // TurnLosslessly uses the orientation as a table index, so it is brought into range first.
  if (orientation < 1 || orientation > 8) orientation = 1;
  // Only the decoding path needs the size, but reading it first holds both paths to the same
  // limit.
  if (!ReadJpegSize(jpeg, width, height, error)) return false;
  std::optional<std::string> turned = TurnLosslessly(jpeg, orientation);
  upright.lossless = turned.has_value();
  if (!turned) {
    gfx::Bitmap stored;
    if (!Decode(jpeg, width, height, stored, error)) return false;
    turned = EncodeJpeg(Turned(stored, orientation), kReencodeQuality);
  }
  // The block is taken from the original because a newly encoded file has none. If there is
  // nothing to insert or it does not fit, the turned file goes out as it is.
  std::optional<std::string> exif = UprightExif(jpeg);
  if (!exif || !WithExif(*turned, *exif, upright.file)) upright.file = std::move(*turned);
  return true;
}

bool ScalePictureFile(const std::string& file, int width, int height, std::string& scaled, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "cannot be scaled to nothing";
    return false;
  }
  if (IsJpeg(file)) return ScaleJpeg(file, width, height, scaled, error);
  // On a file shorter than two bytes the comparison simply fails, since position 0 is valid even
  // in an empty string.
  if (file.compare(0, 2, "BM") == 0) return ScaleBmp(file, width, height, scaled, error);
  error = "is neither a BMP nor a JPEG file";
  return false;
}

}  // namespace tools
