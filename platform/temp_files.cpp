#include "platform/temp_files.h"

#include <limits>

#include "platform/folders.h"

namespace platform {
namespace {

// Only the main thread asks for names.
int32_t tempNumber = 0;

}  // namespace

int32_t NextTempNumber(int32_t current) {
  return current >= std::numeric_limits<int32_t>::max() ? 0 : current + 1;
}

std::string TempFileName(Platform& platform, std::string_view extension) {
  tempNumber = NextTempNumber(tempNumber);
  // A bare name would land in the current folder, where the card's clean-up could delete a
  // file of the user's that happens to have that name.
  const std::string folder = MakerFolder(platform, kTempSubFolder);
  if (folder.empty()) return {};
  return folder + std::to_string(platform.ApplicationHandle()) + "-" + std::to_string(tempNumber) +
         "." + std::string(extension);
}

bool ForceDeleteFile(FileSystem& files, const std::string& path) {
  if (!files.FileExists(path)) return true;
  files.SetAttributes(path, 0);
  files.RemoveFile(path);
  return !files.FileExists(path);
}

}  // namespace platform
