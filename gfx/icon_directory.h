// The directory at the start of an icon (.ico) or cursor (.cur) file: the kind of file and, for
// each image, its size, colours and where its bytes lie. The files come from whoever makes a
// card: entries are read only where they lie within the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gfx {

enum class IconFileType : uint16_t { kIcon = 1, kCursor = 2 };

// The fields an icon's directory entry shares with an icon group resource's entry.
struct IconImageFields {
  uint8_t width = 0;  // 0 stands for 256, as in the file
  uint8_t height = 0;
  uint8_t colorCount = 0;
  uint16_t planes = 0;    // a cursor's hot spot x
  uint16_t bitCount = 0;  // a cursor's hot spot y
};

struct IconDirectoryEntry {
  IconImageFields fields;
  uint32_t size = 0;  // of the image's bytes, at offset in the file; not checked against it
  uint32_t offset = 0;
};

struct IconDirectory {
  IconFileType type = IconFileType::kIcon;
  uint16_t count = 0;                        // as the directory says
  std::vector<IconDirectoryEntry> entries;  // those of count that lie within the bytes
};

inline constexpr size_t kIconDirectoryHeaderSize = 6;
inline constexpr size_t kIconDirectoryEntrySize = 16;

// Nothing when the bytes do not start with an icon or cursor directory.
std::optional<IconDirectory> ReadIconDirectory(std::string_view file);

// The shared fields of the entry at `at`; the caller has checked that its 8 bytes are there.
IconImageFields ReadIconImageFields(std::string_view bytes, size_t at);

}  // namespace gfx
