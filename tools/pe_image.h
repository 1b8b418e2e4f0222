// The headers of a Windows program file, as far as adding a section and finding resources
// need them. The file may be any file the maker names as the player: every offset is checked
// against the bytes that are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct PeSection {
  std::string name;
  uint32_t virtualSize = 0;
  uint32_t virtualAddress = 0;
  uint32_t rawSize = 0;
  uint32_t rawOffset = 0;
  uint32_t fileBytes = 0;  // how much of the raw data the file holds
};

class PeImage {
 public:
  static constexpr int kResourceDirectory = 2;
  static constexpr size_t kSectionHeaderSize = 40;

  // False with why set when the bytes are not a PE image whose headers lie within them.
  bool Parse(const std::string& image, std::string& why);

  const std::vector<PeSection>& Sections() const { return sections_; }
  uint32_t SectionAlignment() const { return sectionAlignment_; }
  uint32_t FileAlignment() const { return fileAlignment_; }

  // The file offset of size bytes at rva, when all of them lie in one section's file data.
  bool FileOffsetOf(uint32_t rva, uint32_t size, size_t& offset) const;
  // How many bytes of the section's file data follow rva; 0 when rva lies in none.
  size_t BytesAfter(uint32_t rva) const;

  // Offsets in the file of the header fields that a new section changes.
  size_t DirectoryEntry(int index) const { return directories_ + 8 * static_cast<size_t>(index); }
  bool HasDirectory(int index) const { return index < static_cast<int>(directoryCount_); }
  size_t SectionCountField() const { return coffHeader_ + 2; }
  size_t SectionHeader(size_t index) const { return sectionTable_ + kSectionHeaderSize * index; }
  size_t InitializedDataField() const { return optionalHeader_ + 8; }
  size_t ImageSizeField() const { return optionalHeader_ + 56; }
  size_t ChecksumField() const { return optionalHeader_ + 64; }
  // Where the headers end: section headers may be added up to here.
  size_t HeadersEnd() const { return headersEnd_; }

 private:
  size_t coffHeader_ = 0;
  size_t optionalHeader_ = 0;
  size_t directories_ = 0;
  uint32_t directoryCount_ = 0;
  size_t sectionTable_ = 0;
  size_t headersEnd_ = 0;
  uint32_t sectionAlignment_ = 0;
  uint32_t fileAlignment_ = 0;
  std::vector<PeSection> sections_;
};

// The image checksum over all of the bytes, as the loader of drivers and the signing tools
// compute it.
uint32_t PeChecksum(const std::string& image, size_t checksumField);

}  // namespace tools
