// The page's files live in memory: the card file and the language file are held as the page
// handed them over, read in place, and so are the card's temporary files (cursor and sound);
// folders and the copies on their way to a download are in the runtime's in-memory file system.
// "\" separates folders, as on Windows.
#pragma once

#include <map>

#include "platform/file_system.h"

namespace platform::web {

class WebFileSystem : public FileSystem {
 public:
  // Makes the drive "C:" that the made-up special folders lie on.
  WebFileSystem();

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

  // The whole file; false when it cannot be read.
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
  // The bytes of the file held at path, to read in place; null when none is held there.
  const std::vector<uint8_t>* Held(const std::string& path) const;

  // A file of these bytes at path, kept once and read in place. Moving over or removing it
  // lets it go. Its folder is not listed.
  void HoldFile(const std::string& path, std::vector<uint8_t> bytes);

 private:
  // Lets go of a held file at path; true when there was one.
  bool Release(const std::string& path);

  std::map<std::string, std::vector<uint8_t>> held_;
};

}  // namespace platform::web
