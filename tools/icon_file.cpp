/*
 * Turns the bytes of an .ico file into a list of images with their directory fields, and such a
 * list back into a file. Reading checks the file size and directory first, then each image's place
 * in the file, then its bytes as a PNG or a bitmap, and stops at the first problem. The two image
 * checks word their reason as the end of a sentence, which ReadIconFile begins with the image's
 * number. The caller's list is replaced only when every image has passed.
 */
#include "tools/icon_file.h"

#include <optional>

#include "base/byte_order.h"
#include "gfx/bmp_format.h"
#include "gfx/icon_directory.h"

namespace tools {
namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";
constexpr size_t kPngHeaderEnd = 8 + 8 + 13;  // signature, then the IHDR chunk's length, type and fields
constexpr uint32_t kLargestHeader = 124;      // BITMAPV5HEADER

uint32_t Side(uint8_t stored) { return stored == 0 ? 256 : stored; }

std::string SizeText(uint32_t width, uint32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

bool CheckPng(const IconFileImage& image, std::string& why) {
  const std::string& png = image.data;
  // The size test comes first and covers the reads at 16 and 20 below. The signature is not tested
  // again, as the caller chose this check by it.
  if (png.size() < kPngHeaderEnd || png.compare(12, 4, "IHDR") != 0) {
    why = "is a PNG without its header";
    return false;
  }
  // PNG numbers are big-endian, unlike those of the icon directory. The width follows 8 bytes of
  // signature, 4 of length and 4 of type.
  const uint32_t width = base::ReadBe32(png, 16), height = base::ReadBe32(png, 20);
  if (width != Side(image.width) || height != Side(image.height)) {
    why = "is a " + SizeText(width, height) + " PNG, but the directory says " +
          SizeText(Side(image.width), Side(image.height));
    return false;
  }
  return true;
}

// A bitmap as icons hold it: a header, the palette, the colour rows and the mask rows, the
// header's height counting both.
bool CheckBitmap(const IconFileImage& image, std::string& why) {
  const std::string& bitmap = image.data;
  // Fewer than four bytes count as a header size of 0, which the next test refuses as too small.
  const uint32_t headerSize = bitmap.size() >= 4 ? base::ReadLe32(bitmap, 0) : 0;
  if (headerSize < gfx::bmp::kInfoHeaderSize || headerSize > kLargestHeader || headerSize > bitmap.size()) {
    why = "is neither a PNG nor a bitmap";
    return false;
  }
  const uint32_t width = base::ReadLe32(bitmap, 4), doubleHeight = base::ReadLe32(bitmap, 8);
  const uint32_t planes = base::ReadLe16(bitmap, 12), bits = base::ReadLe16(bitmap, 14);
  const uint32_t compression = base::ReadLe32(bitmap, 16), coloursUsed = base::ReadLe32(bitmap, 32);
  // A 32x32 image must state a height of 64, for colour and mask rows together. A negative height,
  // which bitmaps use for rows stored top down, reads as a huge unsigned number and is refused
  // here too.
  if (width != Side(image.width) || doubleHeight != 2 * Side(image.height)) {
    why = "is a bitmap of " + SizeText(width, doubleHeight / 2) + ", but the directory says " +
          SizeText(Side(image.width), Side(image.height));
    return false;
  }
  if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
      compression != gfx::bmp::kRgb) {
    why = "is a bitmap of a kind icons cannot hold (" + std::to_string(bits) + " bits per pixel, compression " +
          std::to_string(compression) + ")";
    return false;
  }
  const uint64_t fullPalette = bits > 8 ? 0 : 1u << bits;
  // Palette entries take four bytes. At 4 bits a count of 10 gives 40 bytes, while 0 or anything
  // from 16 up gives the full 64; above 8 bits there is no palette to count.
  const uint64_t paletteSize = (coloursUsed != 0 && coloursUsed < fullPalette ? coloursUsed : fullPalette) * 4;
  const uint64_t height = doubleHeight / 2;
  // With a 40-byte header and rows padded to four bytes, a 32x32 image at 4 bits needs 40 + 64 +
  // 512 + 128 = 744 bytes. More bytes than needed are accepted.
  const uint64_t needed = headerSize + paletteSize + gfx::bmp::RowStride(width, bits) * height +
                          gfx::bmp::RowStride(width, 1) * height;
  if (needed > bitmap.size()) {
    why = "is a bitmap cut short: it needs " + std::to_string(needed) + " bytes and has " +
          std::to_string(bitmap.size());
    return false;
  }
  return true;
}

}  // namespace

IconFileImage IconEntryFields(const std::string& bytes, size_t at) {
  const gfx::IconImageFields fields = gfx::ReadIconImageFields(bytes, at);
  IconFileImage image;
  image.width = fields.width;
  image.height = fields.height;
  image.colorCount = fields.colorCount;
  image.planes = fields.planes;
  image.bitCount = fields.bitCount;
  return image;
}

bool ReadIconFile(const std::string& file, std::vector<IconFileImage>& images, std::string& why) {
  if (file.size() > kMaxIconFileSize) {
    why = "it is larger than " + std::to_string(kMaxIconFileSize >> 20) + " MiB";
    return false;
  }
  const std::optional<gfx::IconDirectory> directory = gfx::ReadIconDirectory(file);
  if (!directory) {
    why = "it does not start with an icon directory";
    return false;
  }
  if (directory->type == gfx::IconFileType::kCursor) {
    why = "it is a cursor, not an icon";
    return false;
  }
  const size_t count = directory->count;
  if (count == 0 || count > kMaxIconImages) {
    why = "it holds " + std::to_string(count) + " images; an icon holds 1 to " + std::to_string(kMaxIconImages);
    return false;
  }
  // The count is what the header claims, and the entries are those that were read; the loop below
  // indexes entries up to count.
  if (directory->entries.size() < count) {
    why = "its directory of " + std::to_string(count) + " images is cut short";
    return false;
  }
  std::vector<IconFileImage> read;
  for (size_t i = 0; i < count; ++i) {
    const gfx::IconDirectoryEntry& entry = directory->entries[i];
    const std::string name = "image " + std::to_string(i + 1) + " ";
    const size_t size = entry.size, offset = entry.offset;
    // Testing the offset first keeps the subtraction from wrapping. In a file of 100 bytes, offset
    // 90 with size 20 fails because only 10 bytes are left.
    if (size == 0 || offset > file.size() || size > file.size() - offset) {
      why = name + "lies outside the file";
      return false;
    }
    IconFileImage image = IconEntryFields(file, gfx::kIconDirectoryHeaderSize + i * gfx::kIconDirectoryEntrySize);
    image.data = file.substr(offset, size);
    std::string problem;
    const bool isPng = image.data.starts_with(std::string_view(kPngSignature, 8));
    if (!(isPng ? CheckPng(image, problem) : CheckBitmap(image, problem))) {
      why = name + problem;
      return false;
    }
    read.push_back(std::move(image));
  }
  images = std::move(read);
  return true;
}

std::string WriteIconFile(const std::vector<IconFileImage>& images) {
  std::string out;
  base::AppendLe16(out, 0);
  base::AppendLe16(out, static_cast<uint16_t>(gfx::IconFileType::kIcon));
  base::AppendLe16(out, static_cast<uint16_t>(images.size()));
  // The first image starts right after the directory: for two images that is 6 + 2 * 16 = 38, and
  // if it has 744 bytes the second starts at 782. This holds only while the loop at the end
  // appends the data in the same order.
  uint32_t offset = static_cast<uint32_t>(gfx::kIconDirectoryHeaderSize + gfx::kIconDirectoryEntrySize * images.size());
  for (const IconFileImage& image : images) {
    out += static_cast<char>(image.width);
    out += static_cast<char>(image.height);
    out += static_cast<char>(image.colorCount);
    // The entry's reserved byte, which keeps the fields after it in place.
    out += '\0';
    base::AppendLe16(out, image.planes);
    base::AppendLe16(out, image.bitCount);
    base::AppendLe32(out, static_cast<uint32_t>(image.data.size()));
    base::AppendLe32(out, offset);
    offset += static_cast<uint32_t>(image.data.size());
  }
  for (const IconFileImage& image : images) out += image.data;
  return out;
}

}  // namespace tools
