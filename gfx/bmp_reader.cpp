/*
 * Turns the bytes of a BMP file into a Bitmap, checking each offset and length against the input
 * size before reading there. ReadHeaders comes first and fills the layout that the later steps
 * rely on; ReadPalette then fills the colour table, and either DecodeRows or DecodeRle writes the
 * pixels. The picture is built in the decoder's own image and moved to the caller only after the
 * last check, so a failure at any step leaves the caller's bitmap alone. Reading just the size
 * stops after the headers.
 */
#include "gfx/bmp_reader.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/byte_order.h"
#include "gfx/bmp_format.h"

namespace gfx {
namespace {

using namespace bmp;
using base::Le16;
using base::Le32;

// Palette slots past the file's palette hold a value no real pixel has, so one OR over a
// decoded row tells whether any index was out of range.
constexpr Pixel kNoPaletteEntry = 0xFF000000;

// What ReadHeaders learned, in one form for both header kinds. Sides are 64-bit so that negating a
// height and multiplying sides cannot overflow; offsets count from the start of the file.
struct BmpLayout {
  int64_t width = 0;
  int64_t height = 0;
  bool topDown = false;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = kRgb;
  uint32_t masks[3] = {};  // red, green, blue; set only for bit-field files
  size_t paletteOffset = 0;
  size_t paletteEntrySize = 4;
  uint32_t paletteCount = 0;
  size_t pixelOffset = 0;
};

// Decodes one file, once: the layout and image are members that start out empty and are not reset.
// The input bytes are borrowed and must outlive the decoder.
class BmpDecoder {
 public:
  BmpDecoder(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Decode(Bitmap& result) {
    if (!ReadHeaders()) return false;
    ReadPalette();
    bool decoded =
        layout_.compression == kRle8 || layout_.compression == kRle4 ? DecodeRle() : DecodeRows();
    if (!decoded) return false;
    PixelFormat& format = image_.Format();
    format.bitsPerPixel = layout_.bitsPerPixel;
    // Only the entries the file really has are copied, so the out-of-range marker in the later
    // slots never reaches the bitmap's format.
    format.palette.assign(palette_.begin(), palette_.begin() + layout_.paletteCount);
    format.redMask = layout_.masks[0];
    format.greenMask = layout_.masks[1];
    format.blueMask = layout_.masks[2];
    result = std::move(image_);
    return true;
  }

  const std::string& Error() const { return error_; }

  // The sides as the headers give them, whether or not a decoder would take them.
  bool ReadSize(int64_t& width, int64_t& height) {
    // A failure that comes after the sides were stored, such as an unknown compression, still
    // reports them. Only a failure with both sides at zero counts as unreadable.
    if (!ReadHeaders() && layout_.width == 0 && layout_.height == 0) return false;
    width = layout_.width;
    height = layout_.height;
    return true;
  }

 private:
  bool Fail(const char* reason) {
    error_ = reason;
    return false;
  }

  bool ReadHeaders() {
    // The extra 4 bytes cover the header size field read on the next line. The length test must
    // stay first, since it also protects the signature read.
    if (size_ < kFileHeaderSize + 4 || Le16(data_) != kSignature) return Fail("Not a BMP file");
    size_t headerSize = Le32(data_ + kFileHeaderSize);
    if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) {
      return Fail("Unsupported BMP header");
    }
    // Written as a subtraction, which the first check keeps from wrapping; adding to a header size
    // near 4 GB could wrap where size_t has 32 bits.
    if (headerSize > size_ - kFileHeaderSize) return Fail("Truncated BMP header");
    const uint8_t* header = data_ + kFileHeaderSize;
    size_t afterHeader = kFileHeaderSize + headerSize;
    uint32_t colorsUsed = 0;

    if (headerSize == kCoreHeaderSize) {
      // The core header has unsigned 16-bit sides and no compression field, so these files stay
      // bottom-up and uncompressed as the layout's defaults say.
      layout_.width = Le16(header + 4);
      layout_.height = Le16(header + 6);
      layout_.bitsPerPixel = Le16(header + 10);
      layout_.paletteEntrySize = 3;
      if (layout_.bitsPerPixel == 16 || layout_.bitsPerPixel == 32) {
        return Fail("Unsupported BMP bit depth");
      }
    } else {
      layout_.width = static_cast<int32_t>(Le32(header + 4));
      // Widened before the sign is dropped: -2147483648 has no positive counterpart in 32 bits.
      int64_t height = static_cast<int32_t>(Le32(header + 8));
      layout_.topDown = height < 0;
      layout_.height = height < 0 ? -height : height;
      layout_.bitsPerPixel = Le16(header + 14);
      layout_.compression = Le32(header + 16);
      colorsUsed = Le32(header + 32);
    }
    // Everything below counts on this limit: strides and pixel counts fit in 64 bits, and the
    // sides fit the int parameters of Resize.
    if (!ImageSizeAllowed(layout_.width, layout_.height)) return Fail("Unsupported BMP size");

    uint16_t bits = layout_.bitsPerPixel;
    switch (layout_.compression) {
      case kRgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
          return Fail("Unsupported BMP bit depth");
        }
        break;
      case kRle8:
      case kRle4:
        if (bits != (layout_.compression == kRle8 ? 8 : 4))
          return Fail("Unsupported BMP bit depth");
        break;
      case kBitFields:
      case kAlphaBitFields: {
        if (bits != 16 && bits != 32) return Fail("Unsupported BMP bit depth");
        // Larger headers hold the masks at byte 40, inside the header. For shorter ones they come
        // after the declared header size, and the palette or pixels can only start beyond them.
        const uint8_t* masks = header + kInfoHeaderSize;
        if (headerSize < kInfoV2HeaderSize) {
          // A plain info header is followed by the masks (and an alpha mask for the alpha kind).
          size_t masksSize = kMasksSize + (layout_.compression == kAlphaBitFields ? 4 : 0);
          if (masksSize > size_ - afterHeader) return Fail("Truncated BMP header");
          masks = data_ + afterHeader;
          afterHeader += masksSize;
        }
        for (int i = 0; i < 3; ++i) layout_.masks[i] = Le32(masks + 4 * i);
        if (!MasksFit(layout_.masks, bits)) return Fail("Bad BMP colour masks");
        break;
      }
      default:
        return Fail("Unsupported BMP compression");
    }

    if (bits <= 8) {
      uint32_t full = 1u << bits;
      // Zero means a full palette, and a count too large for the depth is cut down to it: at 4
      // bits, both 0 and 300 give 16 entries. The count is therefore at least 1 for indexed images
      // and fits the 256 slots.
      layout_.paletteCount = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
      layout_.paletteOffset = afterHeader;
      if (layout_.paletteCount * layout_.paletteEntrySize > size_ - afterHeader) {
        return Fail("Truncated BMP palette");
      }
    }
    layout_.pixelOffset = Le32(data_ + 10);
    // Pixels may not overlap the headers, masks or palette. The upper bound also keeps the later
    // subtractions of this offset from the file size from wrapping.
    if (layout_.pixelOffset < afterHeader || layout_.pixelOffset > size_) {
      return Fail("Bad BMP pixel data offset");
    }
    return true;
  }

  void ReadPalette() {
    palette_.fill(kNoPaletteEntry);
    const uint8_t* entry = data_ + layout_.paletteOffset;
    for (uint32_t i = 0; i < layout_.paletteCount; ++i, entry += layout_.paletteEntrySize) {
      // Entries are stored blue, green, red. The fourth byte of a 4-byte entry is ignored, so a
      // file's colour can never look like the out-of-range marker.
      palette_[i] = static_cast<Pixel>(entry[2]) << 16 | entry[1] << 8 | entry[0];
    }
  }

  // Maps a row in file order to its place in the top-down bitmap: in a bottom-up image 3 rows
  // high, file row 0 is bitmap row 2.
  Pixel* RowOfFileRow(int64_t fileRow) {
    return image_.Row(static_cast<int>(layout_.topDown ? fileRow : layout_.height - 1 - fileRow));
  }

  bool DecodeRows() {
    uint64_t stride = RowStride(layout_.width, layout_.bitsPerPixel);
    // Tested before the image is allocated, so a short file that claims a large picture fails
    // without taking the memory. The last row must have its padding too.
    if (stride * layout_.height > size_ - layout_.pixelOffset) {
      return Fail("Truncated BMP pixel data");
    }
    bool bitFields = layout_.compression != kRgb;
    if (layout_.bitsPerPixel == 16 || (layout_.bitsPerPixel == 32 && bitFields)) {
      const uint32_t* masks = bitFields                    ? layout_.masks
                              : layout_.bitsPerPixel == 16 ? kRgb555Masks
                                                           : kRgb888Masks;
      for (int i = 0; i < 3; ++i) channels_[i].SetMask(masks[i]);
    }

    image_.Resize(static_cast<int>(layout_.width), static_cast<int>(layout_.height), 0);
    const int width = image_.Width();
    const uint8_t* source = data_ + layout_.pixelOffset;
    for (int64_t fileRow = 0; fileRow < layout_.height; ++fileRow, source += stride) {
      Pixel* out = RowOfFileRow(fileRow);
      switch (layout_.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
          if (!DecodeIndexedRow(source, out, width)) return Fail("BMP palette index out of range");
          break;
        case 16:
          for (int x = 0; x < width; ++x) out[x] = FromBitFields(Le16(source + 2 * x));
          break;
        case 24:
          for (int x = 0; x < width; ++x) {
            const uint8_t* p = source + 3 * x;
            out[x] = static_cast<Pixel>(p[2]) << 16 | p[1] << 8 | p[0];
          }
          break;
        case 32:
          if (bitFields) {
            for (int x = 0; x < width; ++x) out[x] = FromBitFields(Le32(source + 4 * x));
          } else {
            for (int x = 0; x < width; ++x) out[x] = Le32(source + 4 * x) & 0xFFFFFF;
          }
          break;
      }
    }
    return true;
  }

  // The leftmost pixel sits in the highest bits: at 4 bits per pixel, x = 0 shifts by 4 and x = 1
  // by 0. Bad indices are written like the others and reported once at the end of the row, which
  // does no harm because the image is then dropped.
  bool DecodeIndexedRow(const uint8_t* source, Pixel* out, int width) {
    Pixel seen = 0;
    int bits = layout_.bitsPerPixel;
    int perByte = 8 / bits;
    uint8_t indexMask = static_cast<uint8_t>((1u << bits) - 1);
    for (int x = 0; x < width; ++x) {
      int shift = 8 - bits * (x % perByte + 1);
      Pixel p = palette_[(source[x / perByte] >> shift) & indexMask];
      seen |= p;
      out[x] = p;
    }
    return (seen & kNoPaletteEntry) == 0;
  }

  Pixel FromBitFields(uint32_t value) const {
    return static_cast<Pixel>(channels_[0].ToByte(value)) << 16 | channels_[1].ToByte(value) << 8 |
           channels_[2].ToByte(value);
  }

  // Run-length data: pairs of count and value, or an escape (count 0) for end of line, end of
  // image, a jump ahead, or a run of literal indices padded to an even number of bytes.
  // Pixels the data never reaches keep palette entry 0.
  bool DecodeRle() {
    const bool fourBits = layout_.compression == kRle4;
    // Entry 0 is always a real colour here, since an indexed image has at least one palette entry.
    image_.Resize(static_cast<int>(layout_.width), static_cast<int>(layout_.height), palette_[0]);
    const uint8_t* p = data_ + layout_.pixelOffset;
    const uint8_t* end = data_ + size_;
    int64_t x = 0;
    int64_t row = 0;

    // Writes one run and moves x past it. A run may end exactly at the right edge but never wraps
    // to the next row; x never exceeds the width, so the space left is never negative.
    auto place = [&](int64_t count, auto indexAt) {
      if (row >= layout_.height || count > layout_.width - x)
        return Fail("BMP RLE run out of bounds");
      Pixel* out = RowOfFileRow(row) + x;
      for (int64_t i = 0; i < count; ++i) {
        Pixel pixel = palette_[indexAt(i)];
        if (pixel == kNoPaletteEntry) return Fail("BMP palette index out of range");
        out[i] = pixel;
      }
      x += count;
      return true;
    };

    for (;;) {
      // Without an end mark the data is accepted only if line ends or jumps have moved past the
      // last row.
      if (end - p < 2) {
        // Some writers stop after the last end of line without an end-of-image mark.
        return row >= layout_.height || Fail("Truncated BMP pixel data");
      }
      uint8_t count = p[0];
      uint8_t value = p[1];
      p += 2;
      if (count > 0) {
        auto index = [&](int64_t i) {
          // In 4-bit data a run alternates the two halves of its byte, high half first: count 3
          // with value 0x5A gives 5, 10, 5.
          return fourBits ? (i & 1 ? value & 0xF : value >> 4) : value;
        };
        if (!place(count, index)) return false;
        continue;
      }
      switch (value) {
        case 0:
          x = 0;
          // The row may equal the height, as it does after the last line's end mark; place refuses
          // any pixels that follow.
          if (++row > layout_.height) return Fail("BMP RLE run out of bounds");
          break;
        case 1:
          return true;
        case 2:
          if (end - p < 2) return Fail("Truncated BMP pixel data");
          // A jump moves right and on by rows in file order, keeping the column. Landing just past
          // the edge is allowed, because nothing is written there yet.
          x += p[0];
          row += p[1];
          p += 2;
          if (x > layout_.width || row > layout_.height) return Fail("BMP RLE run out of bounds");
          break;
        default: {
          // Five 4-bit indices take 3 bytes and are padded to 4. The indices must all be present,
          // but the padding byte may be missing at the end of the file, hence the min below.
          size_t bytes = fourBits ? (value + 1u) / 2 : value;
          if (static_cast<size_t>(end - p) < bytes) return Fail("Truncated BMP pixel data");
          const uint8_t* literal = p;
          auto index = [&](int64_t i) {
            return fourBits ? (i & 1 ? literal[i / 2] & 0xF : literal[i / 2] >> 4) : literal[i];
          };
          if (!place(value, index)) return false;
          size_t padded = bytes + (bytes & 1);
          p += std::min(padded, static_cast<size_t>(end - p));
          break;
        }
      }
    }
  }

  const uint8_t* data_;
  size_t size_;
  BmpLayout layout_;
  std::array<Pixel, 256> palette_{};
  BitFieldChannel channels_[3];
  Bitmap image_;
  std::string error_;
};

}  // namespace

bool ReadBmpSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height) {
  return BmpDecoder(data, size).ReadSize(width, height);
}

bool ReadBmp(const uint8_t* data, size_t size, Bitmap& bitmap, std::string& error) {
  BmpDecoder decoder(data, size);
  if (decoder.Decode(bitmap)) return true;
  error = decoder.Error();
  return false;
}

}  // namespace gfx
