// A .zip archive written in memory: what the designer's "Save source" downloads. Entries are
// deflated, dated 1980-01-01 so the same files give the same archive, and named in UTF-8.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace making {

using ArchiveEntry = std::pair<std::string, std::string>;  // name (folders with '/'), bytes

// False with error set when an entry is too large for a plain zip (4 GB) or cannot be packed.
bool WriteZipArchive(const std::vector<ArchiveEntry>& entries, std::string& archive, std::string& error);

}  // namespace making
