// Temporary media files (the card's sound while it plays, its cursor while it loads) in the
// maker folder's temporary sub-folder, and forced deletion. The program makes every temporary
// name itself, so nothing a card holds decides where a file is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// The temporary-name counter's step: one more, back to 0 after the largest 32-bit value.
int32_t NextTempNumber(int32_t current);

// A fresh name: maker folder + "System\Critical\Temp\" + application handle + "-" + the
// process-wide counter + "." + extension (given without the dot). The file is not created.
// Empty when there is no maker folder: writing to an empty name fails, so nothing is written
// (or later deleted) anywhere else.
std::string TempFileName(Platform& platform, std::string_view extension);

// True when no file of that name exists afterwards; a read-only file is deleted too.
bool ForceDeleteFile(FileSystem& files, const std::string& path);

}  // namespace platform
