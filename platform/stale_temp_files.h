// Temporary media files that a run left behind because it never reached its clean-up (a crash,
// a killed process). The next start removes them, so the temporary folder does not fill up
// with copies of old cards' sounds.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace platform {

// True for the names TempFileName hands out: application handle, "-", counter, "." and one of
// the card's media extensions (CUR, WMA, MP3, WAV, MID), in any letter case.
bool IsTempFileName(std::string_view name);

// Removes from the temporary folder the files with such names that were written before this
// call. A file that another running card still holds open stays: the system refuses to delete
// it. Call at start, before this run makes temporary files of its own.
void RemoveStaleTempFiles(Platform& platform);

}  // namespace platform
