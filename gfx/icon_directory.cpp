/*
 * Parses the directory header and then the entries behind it. A file is accepted when its first
 * 16-bit value is 0 and its second is the icon or cursor type. ReadIconImageFields does no bounds
 * check of its own, so HasBytes has to run ahead of it.
 */
#include "gfx/icon_directory.h"

#include "base/byte_order.h"

namespace gfx {

IconImageFields ReadIconImageFields(std::string_view bytes, size_t at) {
  IconImageFields fields;
  fields.width = static_cast<uint8_t>(bytes[at]);
  fields.height = static_cast<uint8_t>(bytes[at + 1]);
  fields.colorCount = static_cast<uint8_t>(bytes[at + 2]);
  fields.planes = base::ReadLe16(bytes, at + 4);
  fields.bitCount = base::ReadLe16(bytes, at + 6);
  return fields;
}

std::optional<IconDirectory> ReadIconDirectory(std::string_view file) {
  const uint16_t type = base::ReadLe16(file, 2);
  if (file.size() < kIconDirectoryHeaderSize || base::ReadLe16(file, 0) != 0 ||
      (type != static_cast<uint16_t>(IconFileType::kIcon) && type != static_cast<uint16_t>(IconFileType::kCursor))) {
    return std::nullopt;
  }
  IconDirectory directory;
  directory.type = static_cast<IconFileType>(type);
  directory.count = base::ReadLe16(file, 4);
  for (size_t i = 0; i < directory.count; ++i) {
    const size_t at = kIconDirectoryHeaderSize + i * kIconDirectoryEntrySize;
    // Entry 2 needs bytes 38 to 53, for example. A short file ends the list here while count keeps
    // the stated number, so loop over entries, not up to count.
    if (!base::HasBytes(file, at, kIconDirectoryEntrySize)) break;
    directory.entries.push_back({ReadIconImageFields(file, at), base::ReadLe32(file, at + 8),
                                 base::ReadLe32(file, at + 12)});
  }
  return directory;
}

}  // namespace gfx
