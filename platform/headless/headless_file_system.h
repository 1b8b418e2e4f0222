// The real Linux file system behind Windows-shaped paths. The read-only attribute is the
// owner's write permission; folders carry the directory attribute, files the archive one.
#pragma once

#include "platform/file_system.h"

namespace platform::headless {

class HeadlessFileSystem : public FileSystem {
 public:
  uint32_t Attributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  bool NameInUse(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool MakeFolder(const std::string& path) override;
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override;
  bool WriteWholeFile(const std::string& path, std::vector<uint8_t> bytes) override;
  bool WriteNewFileDurably(const std::string& path, std::string_view bytes) override;
  bool MoveOver(const std::string& source, const std::string& target) override;
  std::vector<FileEntry> ListFiles(const std::string& folder) override;
  uint64_t CurrentTime() override;
};

}  // namespace platform::headless
