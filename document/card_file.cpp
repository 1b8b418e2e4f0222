#include "document/card_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "document/card_document.h"

namespace document {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A name beside path that no file has yet.
std::string UnusedNameBeside(const std::string& path) {
  for (int attempt = 1;; ++attempt) {
    std::string candidate = path + ".~" + std::to_string(attempt);
    if (!FileExists(candidate)) return candidate;
  }
}

bool WriteNewFile(const std::string& path, const Bytes& bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace

FileReadResult ReadWholeFile(const std::string& path, Bytes& bytes) {
  errno = 0;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return errno == ENOENT ? FileReadResult::NotFound : FileReadResult::Failed;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return FileReadResult::Failed;
  long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return FileReadResult::Failed;
  Bytes content;
  content.resize(static_cast<size_t>(size));
  if (std::fread(content.data(), 1, content.size(), file.get()) != content.size()) {
    return FileReadResult::Failed;
  }
  bytes = std::move(content);
  return FileReadResult::Read;
}

bool FileExists(const std::string& path) {
  errno = 0;
  File file(std::fopen(path.c_str(), "rb"));
  return file || errno != ENOENT;
}

bool ReplaceFileWith(const std::string& path, const Bytes& bytes, std::string& errorText) {
  errorText = kErrorOutOfDiskSpace;
  std::string fresh = UnusedNameBeside(path);
  if (!WriteNewFile(fresh, bytes)) {
    std::remove(fresh.c_str());
    return false;
  }
  errorText = kErrorFileInUse;
  if (std::rename(fresh.c_str(), path.c_str()) == 0) return true;
  // Some systems do not rename over an existing file; then the old file goes first, now that
  // the new one is complete.
  if (std::remove(path.c_str()) != 0) {
    std::remove(fresh.c_str());
    return false;
  }
  // Should even this fail, the new file stays under its temporary name rather than be lost.
  return std::rename(fresh.c_str(), path.c_str()) == 0;
}

}  // namespace document
