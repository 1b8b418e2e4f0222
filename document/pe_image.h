// The headers of a Windows program file: the player that a card copy starts with. Any file may
// be named as a player, and a card copy may carry a damaged one: every offset is checked against
// the bytes that are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace document {

// Where the COFF and optional headers and the data directories lie: what every reader of a
// program file needs, whatever else it looks at.
class PeHeaders {
 public:
  static constexpr int kResourceDirectory = 2;
  static constexpr int kSecurityDirectory = 4;

  // Nothing when the bytes are not a PE image (PE32 or PE32+) whose headers lie within them.
  static std::optional<PeHeaders> Read(std::string_view image);

  // The directories the optional header both counts and holds.
  bool HasDirectory(int index) const { return index < static_cast<int>(directoryCount_); }
  size_t DirectoryEntry(int index) const { return directories_ + 8 * static_cast<size_t>(index); }

  // Offsets in the file of header fields that writers change.
  size_t SectionCountField() const { return coffHeader_ + 2; }
  size_t InitializedDataField() const { return optionalHeader_ + 8; }
  size_t ImageSizeField() const { return optionalHeader_ + 56; }
  size_t ChecksumField() const { return optionalHeader_ + 64; }
  size_t OptionalHeaderEnd() const { return optionalHeader_ + optionalSize_; }

 protected:
  PeHeaders() = default;

  size_t coffHeader_ = 0;
  size_t optionalHeader_ = 0;
  size_t optionalSize_ = 0;
  size_t directories_ = 0;
  uint32_t directoryCount_ = 0;
};

struct PeSection {
  std::string name;
  uint32_t virtualSize = 0;
  uint32_t virtualAddress = 0;
  uint32_t rawSize = 0;
  uint32_t rawOffset = 0;
  uint32_t fileBytes = 0;  // how much of the raw data the file holds
};

// The headers and the section table, as far as adding a section and finding resources need them.
class PeImage : public PeHeaders {
 public:
  static constexpr size_t kSectionHeaderSize = 40;

  PeImage() = default;

  // False with why set when the bytes are not a PE image whose headers and section table lie
  // within them and whose alignments the loader would accept.
  bool Parse(std::string_view image, std::string& why);

  const std::vector<PeSection>& Sections() const { return sections_; }
  uint32_t SectionAlignment() const { return sectionAlignment_; }
  uint32_t FileAlignment() const { return fileAlignment_; }

  // The file offset of size bytes at rva, when all of them lie in one section's file data.
  bool FileOffsetOf(uint32_t rva, uint32_t size, size_t& offset) const;
  // How many bytes of the section's file data follow rva; 0 when rva lies in none.
  size_t BytesAfter(uint32_t rva) const;

  size_t SectionHeader(size_t index) const { return OptionalHeaderEnd() + kSectionHeaderSize * index; }
  // Where the headers end: section headers may be added up to here.
  size_t HeadersEnd() const { return headersEnd_; }

 private:
  size_t headersEnd_ = 0;
  uint32_t sectionAlignment_ = 0;
  uint32_t fileAlignment_ = 0;
  std::vector<PeSection> sections_;
};

// The image checksum over all of the bytes, as the loader of drivers and the signing tools
// compute it.
uint32_t PeChecksum(std::string_view image, size_t checksumField);

}  // namespace document
