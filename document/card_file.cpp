#include "document/card_file.h"

#include <memory>

#include "document/card_document.h"
#include "document/system_files.h"

namespace document {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A name beside path that no file has yet: in the same folder, so that moving it over path
// stays on one disk and happens in one step.
std::string UnusedNameBeside(const std::string& path) {
  for (int attempt = 1;; ++attempt) {
    std::string candidate = path + ".~" + std::to_string(attempt);
    if (!PathExists(candidate)) return candidate;
  }
}

}  // namespace

FileReadResult ReadWholeFile(const std::string& path, Bytes& bytes) {
  bool notFound = false;
  File file(OpenFileForReading(path, notFound));
  if (!file) return notFound ? FileReadResult::NotFound : FileReadResult::Failed;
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

bool FileExists(const std::string& path) { return PathExists(path); }

bool ReplaceFileWith(const std::string& path, const Bytes& bytes, std::string& errorText) {
  errorText = kErrorOutOfDiskSpace;
  const std::string fresh = UnusedNameBeside(path);
  if (!WriteNewFileDurably(fresh, bytes)) {
    RemoveFile(fresh);
    return false;
  }
  errorText = kErrorFileInUse;
  if (MoveOver(fresh, path)) return true;
  // The old file stays as it was; the new one goes.
  RemoveFile(fresh);
  return false;
}

}  // namespace document
