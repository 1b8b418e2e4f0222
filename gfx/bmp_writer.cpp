/*
 * Writes a Bitmap as a BMP file in the format it carries from loading, as far as that format is
 * usable. ChooseFormat settles the depth, palette and masks; Encode works out the sizes, has
 * PackRows fill in the pixels and then writes the headers around them. If that attempt fails,
 * WriteBmp encodes the image again as plain 24-bit, which needs no palette. Files come out
 * bottom-up with a 40-byte info header, whatever header the image was read from.
 */
#include "gfx/bmp_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/byte_order.h"
#include "gfx/bmp_format.h"

namespace gfx {
namespace {

using namespace bmp;

using base::PutLe16;
using base::PutLe32;

// Finds the palette index of a colour; the first entry wins where the palette repeats one.
class PaletteIndex {
 public:
  // The stable sort keeps equal colours in palette order, so the lower bound in Find lands on the
  // lowest index. An index fits a byte because ChooseFormat lets through at most 256 entries.
  explicit PaletteIndex(const std::vector<Pixel>& palette) {
    for (size_t i = 0; i < palette.size(); ++i) {
      entries_.push_back({palette[i] & 0xFFFFFF, static_cast<uint8_t>(i)});
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.pixel < b.pixel; });
  }

  bool Find(Pixel pixel, uint8_t& index) {
    // Neighbouring pixels often share a colour, so the last hit is kept and a repeat skips the
    // search. Callers must clear the top byte first, or the starting value could match.
    if (pixel != lastPixel_) {
      auto it = std::lower_bound(entries_.begin(), entries_.end(), pixel,
                                 [](const Entry& e, Pixel p) { return e.pixel < p; });
      if (it == entries_.end() || it->pixel != pixel) return false;
      lastPixel_ = pixel;
      lastIndex_ = it->index;
    }
    index = lastIndex_;
    return true;
  }

 private:
  struct Entry {
    Pixel pixel;
    uint8_t index;
  };
  std::vector<Entry> entries_;
  Pixel lastPixel_ = 0xFFFFFFFF;  // no pixel has this value
  uint8_t lastIndex_ = 0;
};

// The defaults describe plain 24-bit output, which the fallback in WriteBmp uses as is. The
// palette is borrowed from the bitmap's format, so the bitmap must stay alive and unchanged while
// this is in use.
struct OutputFormat {
  uint16_t bitsPerPixel = 24;
  const std::vector<Pixel>* palette = nullptr;  // set for 1, 4 and 8 bits
  bool bitFields = false;
  uint32_t masks[3] = {};
};

OutputFormat ChooseFormat(const PixelFormat& format) {
  OutputFormat out;
  uint16_t bits = format.bitsPerPixel;
  if (bits == 1 || bits == 4 || bits == 8) {
    // An empty palette, or one too long for its depth, such as 17 colours at 4 bits, leaves the
    // output at 24 bits.
    if (!format.palette.empty() && format.palette.size() <= (1u << bits)) {
      out.bitsPerPixel = bits;
      out.palette = &format.palette;
    }
  } else if (bits == 16 || bits == 32) {
    out.bitsPerPixel = bits;
    uint32_t masks[3] = {format.redMask, format.greenMask, format.blueMask};
    // With all masks zero or unfit, the depth is kept but the file is written as uncompressed RGB
    // with the standard masks.
    bool usable = (masks[0] || masks[1] || masks[2]) && MasksFit(masks, bits);
    if (usable) {
      out.bitFields = true;
      std::copy(masks, masks + 3, out.masks);
    }
  }
  return out;
}

// Packs the image's rows, bottom row first, into pixels; false when a colour is missing from
// the palette.
bool PackRows(const Bitmap& bitmap, const OutputFormat& format, uint64_t stride, uint8_t* pixels) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  BitFieldChannel channels[3];
  if (format.bitsPerPixel == 16 || format.bitsPerPixel == 32) {
    const uint32_t* masks = format.bitFields            ? format.masks
                            : format.bitsPerPixel == 16 ? kRgb555Masks
                                                        : kRgb888Masks;
    for (int i = 0; i < 3; ++i) channels[i].SetMask(masks[i]);
  }
  auto toBitFields = [&](Pixel p) {
    return channels[0].FromByte(static_cast<uint8_t>(p >> 16)) |
           channels[1].FromByte(static_cast<uint8_t>(p >> 8)) |
           channels[2].FromByte(static_cast<uint8_t>(p));
  };
  std::optional<PaletteIndex> palette;
  if (format.palette) palette.emplace(*format.palette);

  for (int y = 0; y < height; ++y) {
    // Rows go out bottom first, which matches the positive height that Encode writes.
    const Pixel* in = bitmap.Row(height - 1 - y);
    uint8_t* out = pixels + y * stride;
    switch (format.bitsPerPixel) {
      case 1:
      case 4:
      case 8: {
        int bits = format.bitsPerPixel;
        int perByte = 8 / bits;
        for (int x = 0; x < width; ++x) {
          uint8_t index;
          if (!palette->Find(in[x] & 0xFFFFFF, index)) return false;
          // Combining with OR relies on the buffer starting as zeros: at 4 bits, indices 5 and 10
          // make 0x50 and then 0x5A.
          out[x / perByte] |= static_cast<uint8_t>(index << (8 - bits * (x % perByte + 1)));
        }
        break;
      }
      case 16:
        for (int x = 0; x < width; ++x)
          PutLe16(out + 2 * x, static_cast<uint16_t>(toBitFields(in[x])));
        break;
      case 24:
        for (int x = 0; x < width; ++x) {
          out[3 * x] = static_cast<uint8_t>(in[x]);
          out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
          out[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
        }
        break;
      case 32:
        if (format.bitFields) {
          for (int x = 0; x < width; ++x) PutLe32(out + 4 * x, toBitFields(in[x]));
        } else {
          for (int x = 0; x < width; ++x) PutLe32(out + 4 * x, in[x] & 0xFFFFFF);
        }
        break;
    }
  }
  return true;
}

bool Encode(const Bitmap& bitmap, const OutputFormat& format, std::string& file,
            std::string& error) {
  const uint64_t stride = RowStride(bitmap.Width(), format.bitsPerPixel);
  const uint64_t imageSize = stride * bitmap.Height();
  const uint32_t paletteCount = format.palette ? static_cast<uint32_t>(format.palette->size()) : 0;
  // A 4-bit image with 16 colours has its pixels at 14 + 40 + 64 = 118; a bit-field image has them
  // at 14 + 40 + 12 = 66.
  const uint32_t pixelOffset =
      kFileHeaderSize + kInfoHeaderSize + (format.bitFields ? kMasksSize : 0) + 4 * paletteCount;
  const uint64_t fileSize = pixelOffset + imageSize;
  // The file size field has 32 bits, so the total is worked out in 64 bits and checked before
  // anything is allocated.
  if (fileSize > std::numeric_limits<uint32_t>::max()) {
    error = "Image too large for a BMP file";
    return false;
  }

  // Zeros serve as the row padding and as the header fields not set below. The result is built
  // apart from the caller's string, which changes only on success.
  std::string out(fileSize, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
  // A colour missing from the palette fails without setting an error text, as WriteBmp then tries
  // 24 bits.
  if (!PackRows(bitmap, format, stride, p + pixelOffset)) return false;

  PutLe16(p, kSignature);
  PutLe32(p + 2, static_cast<uint32_t>(fileSize));
  PutLe32(p + 10, pixelOffset);
  uint8_t* info = p + kFileHeaderSize;
  PutLe32(info, kInfoHeaderSize);
  PutLe32(info + 4, static_cast<uint32_t>(bitmap.Width()));
  PutLe32(info + 8, static_cast<uint32_t>(bitmap.Height()));
  PutLe16(info + 12, 1);
  PutLe16(info + 14, format.bitsPerPixel);
  PutLe32(info + 16, format.bitFields ? kBitFields : kRgb);
  PutLe32(info + 20, static_cast<uint32_t>(imageSize));
  PutLe32(info + 32, paletteCount);
  uint8_t* after = info + kInfoHeaderSize;
  if (format.bitFields) {
    for (int i = 0; i < 3; ++i) PutLe32(after + 4 * i, format.masks[i]);
    after += kMasksSize;
  }
  for (uint32_t i = 0; i < paletteCount; ++i)
    PutLe32(after + 4 * i, (*format.palette)[i] & 0xFFFFFF);

  file = std::move(out);
  return true;
}

}  // namespace

bool WriteBmp(const Bitmap& bitmap, std::string& file, std::string& error) {
  OutputFormat format = ChooseFormat(bitmap.Format());
  if (Encode(bitmap, format, file, error)) return true;
  // At 24 bits only the size can fail, and a second attempt would end the same way.
  if (format.bitsPerPixel == 24) return false;
  // The image holds colours its palette lacks (drawn on after loading): keep them all.
  return Encode(bitmap, OutputFormat{}, file, error);
}

}  // namespace gfx
