/*
 * Splits paths, finds the user's special folders and creates missing folder chains. MakerFolder
 * goes through SpecialFolderPath, which gets the base from SpecialFolder, adds the sub-path and
 * lets ForceDirectory create what is missing. The output path is cleared first and filled only on
 * success, so a failure leaves it empty.
 */
#include "platform/folders.h"

namespace platform {
namespace {

size_t AfterLastSeparator(std::string_view path) {
  // A colon also separates: "C:card.exe" splits into "C:" and "card.exe".
  size_t last = path.find_last_of("\\:");
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

std::string WithTrailingBackslash(std::string_view text) {
  std::string result(text);
  if (result.empty() || result.back() != '\\') result += '\\';
  return result;
}

std::string FolderPart(std::string_view path) {
  return std::string(path.substr(0, AfterLastSeparator(path)));
}

std::string FileNamePart(std::string_view path) {
  return std::string(path.substr(AfterLastSeparator(path)));
}

bool SpecialFolder(Platform& platform, ShellFolder folder, std::string& path) {
  path.clear();
  std::string shellPath;
  if (!platform.Shell().FolderPath(folder, shellPath)) return false;
  std::string result = WithTrailingBackslash(shellPath);
  // A bare "\" means the shell gave nothing usable.
  if (result.size() <= 1) return false;
  path = std::move(result);
  return true;
}

bool SpecialFolderPath(Platform& platform, ShellFolder folder, std::string_view subPath,
                       bool create, std::string& path) {
  path.clear();
  std::string result;
  if (!SpecialFolder(platform, folder, result)) return false;
  if (!subPath.empty()) result += WithTrailingBackslash(subPath);
  if (create && !platform.Files().IsDirectory(result)) ForceDirectory(platform.Files(), result);
  if (result.size() < 2) return false;
  path = std::move(result);
  return true;
}

std::string MakerFolder(Platform& platform, std::string_view subPath) {
  std::string path;
  SpecialFolderPath(platform, ShellFolder::Programs,
                    std::string(kMakerFolderName) + std::string(subPath), true, path);
  return path;
}

void ForceDirectory(FileSystem& files, std::string_view path) {
  if (path.empty()) return;
  // Without this, FolderPart would return the path itself instead of its parent. "C:\A\B\" becomes
  // "C:\A\B", whose parent "C:\A\" is handled first; that leads to "C:\", which stops as "C:".
  // Then A and B are made in that order.
  if (path.back() == '\\') path.remove_suffix(1);
  // Two characters or fewer is a bare drive such as "C:": nothing to create.
  if (path.size() <= 2 || files.IsDirectory(std::string(path))) return;
  std::string parent = FolderPart(path);
  // A path that still ends in a separator, as after a doubled one, is its own parent and would
  // recurse forever.
  if (parent == path) return;
  ForceDirectory(files, parent);
  files.MakeFolder(std::string(path));
}

}  // namespace platform
