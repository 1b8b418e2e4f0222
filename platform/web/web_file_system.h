// The page's files live in memory (the runtime's in-memory file system): the card file, the
// language file, the card's temporary files and the copies on their way to a download. "\"
// separates folders, as on Windows.
#pragma once

#include "platform/file_system.h"

namespace platform::web {

class WebFileSystem : public FileSystem {
 public:
  // Makes the drive "C:" that the made-up special folders lie on.
  WebFileSystem();

  uint32_t Attributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, uint32_t attributes) override;
  bool RemoveFile(const std::string& path) override;
  bool MakeFolder(const std::string& path) override;
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override;
  bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
  std::vector<FileEntry> ListFiles(const std::string& folder) override;
  uint64_t CurrentTime() override;

  // The whole file; false when it cannot be read.
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
};

}  // namespace platform::web
