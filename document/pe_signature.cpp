#include "document/pe_signature.h"

#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"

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

void Clear(Bytes& bytes, size_t at, size_t width) { bytes.replace(at, width, width, '\0'); }

}  // namespace

bool RemoveSignature(Bytes& image) {
  if (image.size() < kNewHeaderOffsetField + 4 || image.compare(0, 2, "MZ") != 0) return false;
  const size_t peHeader = base::ReadLe32(image, kNewHeaderOffsetField);
  const size_t optionalHeader = peHeader + 4 + kCoffHeaderSize;
  if (peHeader > image.size() || image.size() - peHeader < 4 + kCoffHeaderSize + 2 ||
      image.compare(peHeader, 4, std::string_view("PE\0\0", 4)) != 0) {
    return false;
  }
  const size_t optionalSize = base::ReadLe16(image, peHeader + 4 + kOptionalHeaderSizeField);
  const uint16_t magic = base::ReadLe16(image, optionalHeader);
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
      base::ReadLe32(image, optionalHeader + countField) <= kSecurityDirectory) {
    return false;
  }
  const size_t certificates = base::ReadLe32(image, optionalHeader + entry);
  const size_t certificatesSize = base::ReadLe32(image, optionalHeader + entry + 4);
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
