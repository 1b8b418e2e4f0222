/*
 * Reads the headers of a PE file into file offsets and section records that the other methods of
 * PeImage work from. Parse goes from the MZ header to the COFF header, the optional header and the
 * section table, and must have returned true before anything else is asked. FileOffsetOf and
 * BytesAfter then map addresses in the loaded image to bytes of the file. PeChecksum stands apart
 * and uses none of that state.
 */
#include "tools/pe_image.h"

#include <algorithm>

#include "base/byte_order.h"

namespace tools {
namespace {

constexpr size_t kNewHeaderOffsetField = 0x3C;
constexpr size_t kCoffHeaderSize = 20;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kMaxSections = 96;  // what the Windows loader accepts
constexpr uint32_t kMaxFileAlignment = 0x10000;

// A power of two has a single bit set: 0x200 & 0x1FF is 0. Zero would pass that test, so it is
// ruled out first.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

// why is set ahead of the checks it describes, so that each return false below carries the right
// reason; only success clears it.
bool PeImage::Parse(const std::string& image, std::string& why) {
  why = "it is not a Windows program";
  if (image.size() < kNewHeaderOffsetField + 4 || image.compare(0, 2, "MZ") != 0) return false;
  const size_t peHeader = base::ReadLe32(image, kNewHeaderOffsetField);
  // The offset is compared with the size first so that the subtraction cannot wrap. Needed from
  // there on are the 4-byte signature, the COFF header and the 2 bytes of the magic.
  if (peHeader > image.size() || image.size() - peHeader < 4 + kCoffHeaderSize + 2 ||
      image.compare(peHeader, 4, std::string_view("PE\0\0", 4)) != 0) {
    return false;
  }
  coffHeader_ = peHeader + 4;
  optionalHeader_ = coffHeader_ + kCoffHeaderSize;
  const size_t optionalSize = base::ReadLe16(image, coffHeader_ + 16);
  const uint32_t sectionCount = base::ReadLe16(image, coffHeader_ + 2);
  const uint16_t magic = base::ReadLe16(image, optionalHeader_);
  if (magic != kPe32Magic && magic != kPe32PlusMagic) return false;
  // The directory count lies 16 bytes further on in PE32+, whose four stack and heap sizes take 8
  // bytes each instead of 4.
  const size_t countField = magic == kPe32Magic ? 92 : 108;
  // Relative to the optional header for now, to be compared with its size; made a file offset
  // below.
  directories_ = countField + 4;
  sectionTable_ = optionalHeader_ + optionalSize;
  why = "its headers are damaged";
  if (optionalSize < directories_ || sectionCount > kMaxSections ||
      image.size() < sectionTable_ + kSectionHeaderSize * sectionCount) {
    return false;
  }
  // The stated count is cut to the entries the optional header has room for: a PE32 header of 224
  // bytes holds (224 - 96) / 8 = 16.
  directoryCount_ = std::min<uint32_t>(base::ReadLe32(image, optionalHeader_ + countField),
                                       static_cast<uint32_t>((optionalSize - directories_) / 8));
  directories_ += optionalHeader_;
  sectionAlignment_ = base::ReadLe32(image, optionalHeader_ + 32);
  fileAlignment_ = base::ReadLe32(image, optionalHeader_ + 36);
  headersEnd_ = base::ReadLe32(image, optionalHeader_ + 60);
  if (!IsPowerOfTwo(sectionAlignment_) || !IsPowerOfTwo(fileAlignment_) || fileAlignment_ > kMaxFileAlignment) {
    return false;
  }
  sections_.clear();
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const size_t header = SectionHeader(i);
    PeSection section;
    section.name = image.substr(header, 8);
    // A name shorter than 8 bytes is padded with NULs; one of 8 has no terminator.
    section.name.resize(section.name.find('\0') == std::string::npos ? 8 : section.name.find('\0'));
    section.virtualSize = base::ReadLe32(image, header + 8);
    section.virtualAddress = base::ReadLe32(image, header + 12);
    section.rawSize = base::ReadLe32(image, header + 16);
    section.rawOffset = base::ReadLe32(image, header + 20);
    // Raw data may run past the end of the file: 0x400 bytes at 0x600 in a file of 0x800 count as
    // 0x200.
    section.fileBytes = static_cast<uint32_t>(
        section.rawOffset > image.size() ? 0 : std::min<size_t>(section.rawSize, image.size() - section.rawOffset));
    // Section data begins after the headers, so the headers end no later than it does.
    if (section.rawSize != 0) headersEnd_ = std::min<size_t>(headersEnd_, section.rawOffset);
    sections_.push_back(std::move(section));
  }
  // The headers must at least cover the section table and must lie within the file.
  if (headersEnd_ < SectionHeader(sectionCount) || headersEnd_ > image.size()) return false;
  why.clear();
  return true;
}

// Counts only bytes the file holds, so an address in a section's zero-filled tail gives 0.
size_t PeImage::BytesAfter(uint32_t rva) const {
  for (const PeSection& section : sections_) {
    if (rva >= section.virtualAddress && rva - section.virtualAddress < section.fileBytes) {
      return section.fileBytes - (rva - section.virtualAddress);
    }
  }
  return 0;
}

// For a section at 0x1000 with 0x200 file bytes at offset 0x400, rva 0x1010 gives 0x410; a size of
// 0x200 from there fails, as only 0x1F0 remain. Subtracting rather than adding keeps a large rva
// plus size from wrapping. offset is untouched on failure.
bool PeImage::FileOffsetOf(uint32_t rva, uint32_t size, size_t& offset) const {
  for (const PeSection& section : sections_) {
    if (rva >= section.virtualAddress && rva - section.virtualAddress < section.fileBytes &&
        size <= section.fileBytes - (rva - section.virtualAddress)) {
      offset = size_t{section.rawOffset} + (rva - section.virtualAddress);
      return true;
    }
  }
  return false;
}

uint32_t PeChecksum(const std::string& image, size_t checksumField) {
  uint64_t sum = 0;
  for (size_t at = 0; at < image.size(); at += 2) {
    // The checksum's own four bytes count as zero, so the result does not depend on the value
    // stored there.
    if (at >= checksumField && at < checksumField + 4) continue;
    sum += at + 1 < image.size() ? base::ReadLe16(image, at) : static_cast<uint8_t>(image[at]);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  // The last fold in the loop can leave 0x10000 (0xFFFF + 1); this one brings it to 1.
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

}  // namespace tools
