#include "document/pe_signature.h"

#include <cstddef>
#include <cstdint>

namespace document {
namespace {

// Offsets in the PE headers.
constexpr size_t kNewHeaderOffsetField = 0x3C;
constexpr size_t kCoffHeaderSize = 20;
constexpr size_t kOptionalHeaderSizeField = 16;  // in the COFF header
constexpr size_t kChecksumField = 64;            // in the optional header
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr size_t kPe32DirectoryCountField = 92;
constexpr size_t kPe32PlusDirectoryCountField = 108;
constexpr size_t kSecurityDirectory = 4;
constexpr size_t kDirectoryEntrySize = 8;

uint32_t Read(const Bytes& bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = width; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void Clear(Bytes& bytes, size_t at, size_t width) { bytes.replace(at, width, width, '\0'); }

}  // namespace

bool RemoveSignature(Bytes& image) {
  if (image.size() < kNewHeaderOffsetField + 4 || image.compare(0, 2, "MZ") != 0) return false;
  const size_t peHeader = Read(image, kNewHeaderOffsetField, 4);
  const size_t optionalHeader = peHeader + 4 + kCoffHeaderSize;
  if (peHeader > image.size() || image.size() - peHeader < 4 + kCoffHeaderSize + 2 ||
      image.compare(peHeader, 4, std::string_view("PE\0\0", 4)) != 0) {
    return false;
  }
  const size_t optionalSize = Read(image, peHeader + 4 + kOptionalHeaderSizeField, 2);
  const uint16_t magic = static_cast<uint16_t>(Read(image, optionalHeader, 2));
  size_t countField = 0;
  if (magic == kPe32Magic) {
    countField = kPe32DirectoryCountField;
  } else if (magic == kPe32PlusMagic) {
    countField = kPe32PlusDirectoryCountField;
  } else {
    return false;
  }
  const size_t entry = countField + 4 + kSecurityDirectory * kDirectoryEntrySize;
  if (optionalSize < entry + kDirectoryEntrySize || image.size() - optionalHeader < entry + kDirectoryEntrySize ||
      Read(image, optionalHeader + countField, 4) <= kSecurityDirectory) {
    return false;
  }
  const size_t certificates = Read(image, optionalHeader + entry, 4);
  const size_t certificatesSize = Read(image, optionalHeader + entry + 4, 4);
  if (certificates == 0 && certificatesSize == 0) return false;

  Clear(image, optionalHeader + entry, kDirectoryEntrySize);
  // A checksum of zero means none; the old one no longer matches.
  Clear(image, optionalHeader + kChecksumField, 4);
  if (certificates <= image.size() && image.size() - certificates == certificatesSize &&
      certificates >= optionalHeader + optionalSize) {
    image.resize(certificates);
  }
  return true;
}

}  // namespace document
