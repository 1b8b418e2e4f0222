/*
 * Maps special folders to directories below root_, and logs each Open without starting anything,
 * answering with the preset result.
 */
#include "platform/headless/headless_shell.h"

#include <filesystem>

#include "platform/headless/native_path.h"

namespace platform::headless {

bool HeadlessShell::FolderPath(ShellFolder folder, std::string& path) {
  if (root_.empty()) return false;
  const char* name = nullptr;
  switch (folder) {
    case ShellFolder::Desktop: name = "Desktop"; break;
    case ShellFolder::Programs: name = "Programs"; break;
  }
  if (!name) return false;
  std::filesystem::path folderPath = std::filesystem::path(NativePath(root_)) / name;
  std::error_code error;
  std::filesystem::create_directories(folderPath, error);
  // create_directories also returns false for a folder that already exists, so success is judged
  // by the directory being there. On failure path keeps its old value.
  if (!std::filesystem::is_directory(folderPath, error)) return false;
  path = folderPath.string();
  return true;
}

bool HeadlessShell::Open(const std::string& target, const std::string& parameters,
                         const std::string& workingFolder) {
  handOffs_.push_back({target, parameters, workingFolder});
  return openSucceeds_;
}

}  // namespace platform::headless
