/*
 * Locates the headers of a PE file held in memory and turns them into file offsets.
 * PeHeaders::Read finds the COFF header, optional header and directories; PeImage::Parse starts
 * from that result and adds the alignments, the section table and the end of the headers.
 * FileOffsetOf and BytesAfter search the parsed sections, so they find nothing until Parse has
 * filled them. The image bytes are not kept, so callers pass them again where needed.
 */
#include "document/pe_image.h"

#include <algorithm>

#include "base/byte_order.h"

namespace document {
namespace {

using base::ReadLe16;
using base::ReadLe32;

constexpr size_t kNewHeaderOffsetField = 0x3C;
constexpr size_t kCoffHeaderSize = 20;
constexpr size_t kOptionalHeaderSizeField = 16;  // in the COFF header
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr size_t kPe32DirectoryCountField = 92;  // in the optional header
constexpr size_t kPe32PlusDirectoryCountField = 108;
constexpr size_t kDirectoryEntrySize = 8;
constexpr uint32_t kMaxSections = 96;  // what the Windows loader accepts
constexpr uint32_t kMaxFileAlignment = 0x10000;

bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

std::optional<PeHeaders> PeHeaders::Read(std::string_view image) {
  if (!image.starts_with("MZ")) return std::nullopt;
  const size_t peHeader = ReadLe32(image, kNewHeaderOffsetField);
  // Covers the 4-byte signature, the COFF header and the 2-byte magic, so the reads of those below
  // stay inside the image. The literal needs its explicit length 4, as it contains null
  // characters.
  if (!base::HasBytes(image, peHeader, 4 + kCoffHeaderSize + 2) ||
      image.substr(peHeader, 4) != std::string_view("PE\0\0", 4)) {
    return std::nullopt;
  }
  PeHeaders headers;
  headers.coffHeader_ = peHeader + 4;
  headers.optionalHeader_ = headers.coffHeader_ + kCoffHeaderSize;
  headers.optionalSize_ = ReadLe16(image, headers.coffHeader_ + kOptionalHeaderSizeField);
  const uint16_t magic = ReadLe16(image, headers.optionalHeader_);
  if (magic != kPe32Magic && magic != kPe32PlusMagic) return std::nullopt;
  const size_t countField = magic == kPe32Magic ? kPe32DirectoryCountField : kPe32PlusDirectoryCountField;
  headers.directories_ = headers.optionalHeader_ + countField + 4;
  // Only the directories that both the count and the optional header's size take in, and whose
  // entries lie within the bytes.
  if (headers.optionalSize_ >= countField + 4 && base::HasBytes(image, headers.optionalHeader_ + countField, 4)) {
    // The test above keeps both subtractions from wrapping. In PE32 an optional header of 224
    // bytes leaves 224 - 92 - 4 = 128, room for 16 entries. When the test fails, the count stays
    // 0.
    const size_t room = std::min<size_t>(headers.optionalSize_ - countField - 4, image.size() - headers.directories_);
    headers.directoryCount_ =
        std::min<uint32_t>(ReadLe32(image, headers.optionalHeader_ + countField), room / kDirectoryEntrySize);
  }
  return headers;
}

bool PeImage::Parse(std::string_view image, std::string& why) {
  // The reason is set ahead of the checks it explains, so an early return can leave at once;
  // success clears it.
  why = "it is not a Windows program";
  std::optional<PeHeaders> headers = PeHeaders::Read(image);
  if (!headers) return false;
  static_cast<PeHeaders&>(*this) = *headers;
  const uint32_t sectionCount = ReadLe16(image, SectionCountField());
  const size_t countField = directories_ - optionalHeader_ - 4;
  why = "its headers are damaged";
  if (optionalSize_ < countField + 4 || sectionCount > kMaxSections ||
      image.size() < SectionHeader(sectionCount)) {
    return false;
  }
  sectionAlignment_ = ReadLe32(image, optionalHeader_ + 32);
  fileAlignment_ = ReadLe32(image, optionalHeader_ + 36);
  headersEnd_ = ReadLe32(image, optionalHeader_ + 60);
  if (!IsPowerOfTwo(sectionAlignment_) || !IsPowerOfTwo(fileAlignment_) || fileAlignment_ > kMaxFileAlignment) {
    return false;
  }
  sections_.clear();
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const size_t header = SectionHeader(i);
    PeSection section;
    section.name = image.substr(header, 8);
    // A name that fills all 8 bytes has no terminating null.
    section.name.resize(section.name.find('\0') == std::string::npos ? 8 : section.name.find('\0'));
    section.virtualSize = ReadLe32(image, header + 8);
    section.virtualAddress = ReadLe32(image, header + 12);
    section.rawSize = ReadLe32(image, header + 16);
    section.rawOffset = ReadLe32(image, header + 20);
    // With raw data at 1000, a raw size of 512 and an image of 1200 bytes, 200 are present.
    section.fileBytes = static_cast<uint32_t>(
        section.rawOffset > image.size() ? 0 : std::min<size_t>(section.rawSize, image.size() - section.rawOffset));
    // Section data begins after the headers, so the headers end no later than it does.
    if (section.rawSize != 0) headersEnd_ = std::min<size_t>(headersEnd_, section.rawOffset);
    sections_.push_back(std::move(section));
  }
  if (headersEnd_ < SectionHeader(sectionCount) || headersEnd_ > image.size()) return false;
  why.clear();
  return true;
}

size_t PeImage::BytesAfter(uint32_t rva) const {
  for (const PeSection& section : sections_) {
    if (rva >= section.virtualAddress && rva - section.virtualAddress < section.fileBytes) {
      return section.fileBytes - (rva - section.virtualAddress);
    }
  }
  return 0;
}

bool PeImage::FileOffsetOf(uint32_t rva, uint32_t size, size_t& offset) const {
  for (const PeSection& section : sections_) {
    // Comparing size with what is left, instead of adding it to rva, avoids 32-bit overflow. A
    // section at 0x1000 with raw offset 0x400 puts rva 0x1010 at offset 0x410.
    if (rva >= section.virtualAddress && rva - section.virtualAddress < section.fileBytes &&
        size <= section.fileBytes - (rva - section.virtualAddress)) {
      offset = size_t{section.rawOffset} + (rva - section.virtualAddress);
      return true;
    }
  }
  return false;
}

uint32_t PeChecksum(std::string_view image, size_t checksumField) {
  uint64_t sum = 0;
  for (size_t at = 0; at < image.size(); at += 2) {
    if (at >= checksumField && at < checksumField + 4) continue;
    // A last odd byte counts as the low half of a word.
    sum += at + 1 < image.size() ? ReadLe16(image, at) : static_cast<uint8_t>(image[at]);
    // Folds the carry back in: 0xFFFF plus 2 is 0x10001, which becomes 2.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

}  // namespace document
