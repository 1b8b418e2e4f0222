/*
 * Maps the file calls onto POSIX; failures come back as null or false, and errno separates a
 * missing name from one that cannot be examined.
 */
#include "document/system_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace document {

std::FILE* OpenFileForReading(const std::string& path, bool& notFound) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // ENOTDIR means that a parent in the path is no folder, so the name cannot exist.
  notFound = !file && (errno == ENOENT || errno == ENOTDIR);
  return file;
}

bool PathExists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool WriteNewFileDurably(const std::string& path, const Bytes& bytes) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0) return false;
  size_t total = 0;
  while (total < bytes.size()) {
    const ssize_t written = write(file, bytes.data() + total, bytes.size() - total);
    // A signal interrupted the call before it wrote anything, so the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    total += static_cast<size_t>(written);
  }
  const bool synced = total == bytes.size() && fsync(file) == 0;
  // Closing comes first so that the descriptor is released even when writing or syncing failed.
  return close(file) == 0 && synced;
}

// rename replaces its target in one step.
bool MoveOver(const std::string& source, const std::string& target) {
  return std::rename(source.c_str(), target.c_str()) == 0;
}

}  // namespace document
