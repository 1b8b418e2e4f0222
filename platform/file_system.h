// Files as the program sees them: paths in UTF-8 with "\" as the separator (the headless
// desktop also accepts "/"), attributes as the system reports them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace file_attribute {
constexpr uint32_t kReadOnly = 0x01;
constexpr uint32_t kHidden = 0x02;
constexpr uint32_t kSystem = 0x04;
constexpr uint32_t kDirectory = 0x10;
constexpr uint32_t kArchive = 0x20;
constexpr uint32_t kNormal = 0x80;
constexpr uint32_t kInvalid = 0xFFFFFFFF;  // no such file or folder
}  // namespace file_attribute

// A file opened for reading that others may read and write meanwhile (the running program
// reads its own executable this way).
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  virtual uint64_t Size() const = 0;
  // Reads up to count bytes at offset; returns how many were read.
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
};

// A file in a folder. Times count 100-nanosecond steps since 1601 (UTC), as Windows does.
struct FileEntry {
  std::string name;
  uint64_t lastWritten = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // file_attribute::kInvalid when nothing of that name exists.
  virtual uint32_t Attributes(const std::string& path) = 0;
  virtual bool SetAttributes(const std::string& path, uint32_t attributes) = 0;
  // True when a file (not a folder) of that name exists.
  bool FileExists(const std::string& path) {
    uint32_t a = Attributes(path);
    return a != file_attribute::kInvalid && (a & file_attribute::kDirectory) == 0;
  }
  bool IsDirectory(const std::string& path) {
    uint32_t a = Attributes(path);
    return a != file_attribute::kInvalid && (a & file_attribute::kDirectory) != 0;
  }

  // True when a file or folder of that name exists, or when one might but cannot be looked at
  // (a name to keep clear of, where Attributes would say kInvalid).
  virtual bool NameInUse(const std::string& path) = 0;

  virtual bool RemoveFile(const std::string& path) = 0;
  // Creates one folder; its parent must exist.
  virtual bool MakeFolder(const std::string& path) = 0;

  virtual std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) = 0;
  // Creates or replaces the file with exactly these bytes. Taken whole, so that a file kept in
  // memory keeps them without a copy.
  virtual bool WriteWholeFile(const std::string& path, std::vector<uint8_t> bytes) = 0;
  // Creates a new file (never one that exists) holding exactly the bytes, and returns once they
  // have reached the disk.
  virtual bool WriteNewFileDurably(const std::string& path, std::string_view bytes) = 0;
  // Puts the file at source in the place of the file at target in one step, so that at every
  // moment one of the two is there under target's name; target need not exist.
  virtual bool MoveOver(const std::string& source, const std::string& target) = 0;

  // The files (not folders) directly inside the folder; none when it cannot be read.
  virtual std::vector<FileEntry> ListFiles(const std::string& folder) = 0;
  // The time now, on the clock of FileEntry::lastWritten.
  virtual uint64_t CurrentTime() = 0;
};

// The files of the machine the program runs on, for the programs that have no desktop (the card
// tool, tests, benchmarks); the backend the program links defines it.
FileSystem& DiskFiles();

}  // namespace platform
