/*
 * Finds leftover temporary media files by the shape of their names and their age, and deletes them
 * from the maker folder's temporary sub-folder.
 */
#include "platform/stale_temp_files.h"

#include <algorithm>
#include <array>

#include "platform/ascii_case.h"
#include "platform/folders.h"

namespace platform {
namespace {

constexpr std::array<std::string_view, 5> kMediaExtensions = {"CUR", "WMA", "MP3", "WAV", "MID"};

bool IsNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsTempFileName(std::string_view name) {
  const size_t dash = name.find('-');
  const size_t dot = name.rfind('.');
  // "12-34.wav" splits into "12", "34" and "WAV" and passes; "1-2.3.wav" fails, since the last dot
  // counts and "2.3" is no number.
  if (dash == std::string_view::npos || dot == std::string_view::npos || dot < dash) return false;
  const std::string extension = UpperCaseAscii(name.substr(dot + 1));
  return IsNumber(name.substr(0, dash)) && IsNumber(name.substr(dash + 1, dot - dash - 1)) &&
         std::find(kMediaExtensions.begin(), kMediaExtensions.end(), extension) != kMediaExtensions.end();
}

void RemoveStaleTempFiles(Platform& platform) {
  FileSystem& files = platform.Files();
  // Taken before the listing, so a file written at this moment or later is kept.
  const uint64_t start = files.CurrentTime();
  const std::string folder = MakerFolder(platform, kTempSubFolder);
  if (folder.empty()) return;
  for (const FileEntry& file : files.ListFiles(folder)) {
    if (file.lastWritten < start && IsTempFileName(file.name)) files.RemoveFile(folder + file.name);
  }
}

}  // namespace platform
