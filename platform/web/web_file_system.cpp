/*
 * Serves file calls from two stores: a map of byte vectors keyed by path, and the runtime's file
 * system reached through POSIX calls. Lookups and opens try the map first, so a held file hides a
 * runtime file of the same name. Whole-file writes end in the map, while new files written
 * durably, folders and renames go to the runtime. Paths pass through Native before either store
 * sees them, and results are given in Windows terms: attribute bits and times counted from 1601.
 */
#include "platform/web/web_file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace platform::web {
namespace {

// Windows refuses to delete or replace these.
constexpr uint32_t kNotRemovable = file_attribute::kReadOnly | file_attribute::kDirectory;
// From 1601 to 1970 in 100-nanosecond steps.
constexpr uint64_t kWindowsEpochOffset = 116444736000000000ull;
constexpr uint64_t kStepsPerSecond = 10'000'000;

// Map keys and runtime paths both take this form, so "C:\a.cur" and "C:/a.cur" name one held file.
// Letter case is kept: "C:\A.cur" is another key.
std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Owns the open stream and closes it. The size is the one found at opening, so a file that grows
// later still reports the old size.
class StdioFile : public ReadableFile {
 public:
  StdioFile(std::FILE* file, uint64_t size) : file_(file), size_(size) {}
  ~StdioFile() override { std::fclose(file_); }
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset >= size_ || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, count, file_);
  }

 private:
  std::FILE* file_;
  uint64_t size_;
};

// A held file, read where it lies.
class HeldFile : public ReadableFile {
 public:
  // Only a reference is kept: the reader must not outlive the map entry, and a later write to the
  // same path changes the bytes it sees.
  explicit HeldFile(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset >= bytes_.size()) return 0;
    // With 10 bytes held, a read of 4 at offset 8 gives 2. The check above keeps the subtraction
    // from wrapping below zero.
    const size_t read = std::min(count, bytes_.size() - static_cast<size_t>(offset));
    std::copy_n(bytes_.data() + offset, read, static_cast<uint8_t*>(buffer));
    return read;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

}  // namespace

// The folder is relative to the runtime's current directory. The result is ignored, so a "C:" that
// already exists does no harm.
WebFileSystem::WebFileSystem() { mkdir("C:", 0777); }

void WebFileSystem::HoldFile(const std::string& path, std::vector<uint8_t> bytes) {
  held_[Native(path)] = std::move(bytes);
}

bool WebFileSystem::Release(const std::string& path) { return held_.erase(Native(path)) > 0; }

uint32_t WebFileSystem::Attributes(const std::string& path) {
  // A held file never shows as read-only or as a folder, whatever the runtime has at that path.
  if (held_.count(Native(path))) return file_attribute::kArchive;
  struct stat status {};
  if (stat(Native(path).c_str(), &status) != 0) return file_attribute::kInvalid;
  uint32_t attributes = S_ISDIR(status.st_mode) ? file_attribute::kDirectory : file_attribute::kArchive;
  // Read-only is mapped to the owner's write bit: mode 0444 reports it, 0644 does not.
  if ((status.st_mode & S_IWUSR) == 0) attributes |= file_attribute::kReadOnly;
  return attributes;
}

bool WebFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  struct stat status {};
  const std::string native = Native(path);
  if (stat(native.c_str(), &status) != 0) return false;
  // The mask drops the file type bits and keeps the permissions: setting read-only turns 0644 into
  // 0444, clearing it gives 0644 back.
  mode_t mode = status.st_mode & 07777;
  mode = (attributes & file_attribute::kReadOnly) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
  return chmod(native.c_str(), mode) == 0;
}

bool WebFileSystem::NameInUse(const std::string& path) { return Attributes(path) != file_attribute::kInvalid; }

bool WebFileSystem::RemoveFile(const std::string& path) {
  if (Release(path)) return true;
  const uint32_t attributes = Attributes(path);
  // The attributes are tested here because unlink goes by the folder's permissions, not by the
  // file's own write bit.
  if (attributes == file_attribute::kInvalid || (attributes & kNotRemovable)) return false;
  return unlink(Native(path).c_str()) == 0;
}

bool WebFileSystem::MakeFolder(const std::string& path) { return mkdir(Native(path).c_str(), 0777) == 0; }

std::unique_ptr<ReadableFile> WebFileSystem::OpenForReading(const std::string& path) {
  const std::string native = Native(path);
  if (auto held = held_.find(native); held != held_.end()) return std::make_unique<HeldFile>(held->second);
  struct stat status {};
  // Only regular files are opened; fopen for reading can succeed on a folder under POSIX.
  if (stat(native.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  std::FILE* file = std::fopen(native.c_str(), "rb");
  if (!file) return nullptr;
  return std::make_unique<StdioFile>(file, static_cast<uint64_t>(status.st_size));
}

// The card's temporary files (its cursor and sound on their way to the page) are held like the
// card itself: the runtime's file system costs the card's start more than it holds.
bool WebFileSystem::WriteWholeFile(const std::string& path, std::vector<uint8_t> bytes) {
  const std::string native = Native(path);
  // A path already held needs no folder or attribute check: its entry is replaced under the same
  // key.
  if (held_.count(native)) {
    held_[native] = std::move(bytes);
    return true;
  }
  const uint32_t attributes = Attributes(path);
  if (attributes != file_attribute::kInvalid && (attributes & kNotRemovable)) return false;
  // The map would accept a path in a folder that does not exist, so the parent is checked by hand.
  // For "C:/a.cur" that is "C:"; a bare name or one directly under "/" has no parent to check.
  if (const size_t folderEnd = native.rfind('/'); folderEnd != std::string::npos && folderEnd > 0) {
    const uint32_t folder = Attributes(native.substr(0, folderEnd));
    if (folder == file_attribute::kInvalid || !(folder & file_attribute::kDirectory)) return false;
  }
  // The runtime's copy goes first, so that it cannot reappear once the held one is released.
  if (attributes != file_attribute::kInvalid && unlink(native.c_str()) != 0) return false;
  held_[native] = std::move(bytes);
  return true;
}

// Memory is as durable as the page gets.
bool WebFileSystem::WriteNewFileDurably(const std::string& path, std::string_view bytes) {
  // The "x" in the open mode refuses an existing runtime file but knows nothing of held ones; this
  // check covers both.
  if (NameInUse(path)) return false;
  std::FILE* file = std::fopen(Native(path).c_str(), "wbx");
  if (!file) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that the stream is closed even after a short write; it
  // also reports bytes that failed to flush.
  return std::fclose(file) == 0 && written;
}

bool WebFileSystem::MoveOver(const std::string& source, const std::string& target) {
  // Only runtime files can be moved. A missing source is turned away before the held target is
  // released, so that target survives.
  if (held_.count(Native(source)) || Attributes(source) == file_attribute::kInvalid) return false;
  // A held target left in place would hide the file renamed to its path.
  Release(target);
  return std::rename(Native(source).c_str(), Native(target).c_str()) == 0;
}

std::vector<FileEntry> WebFileSystem::ListFiles(const std::string& folder) {
  std::vector<FileEntry> files;
  const std::string native = Native(folder);
  DIR* directory = opendir(native.c_str());
  if (!directory) return files;
  while (const dirent* entry = readdir(directory)) {
    struct stat status {};
    const std::string path = native + "/" + entry->d_name;
    // This also passes over "." and "..", which are folders.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    // Unix seconds become Windows steps: second 1 gives 116444736010000000.
    files.push_back({entry->d_name, kWindowsEpochOffset + static_cast<uint64_t>(status.st_mtime) * kStepsPerSecond});
  }
  closedir(directory);
  return files;
}

uint64_t WebFileSystem::CurrentTime() {
  return kWindowsEpochOffset + static_cast<uint64_t>(std::time(nullptr)) * kStepsPerSecond;
}

bool WebFileSystem::ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::unique_ptr<ReadableFile> file = OpenForReading(path);
  if (!file) return false;
  bytes.resize(static_cast<size_t>(file->Size()));
  // A short read returns false with bytes already resized; an empty file succeeds with no bytes.
  return file->ReadAt(0, bytes.data(), bytes.size()) == bytes.size();
}

// The pointer holds until the entry is released; writing to the path again changes the vector
// behind it.
const std::vector<uint8_t>* WebFileSystem::Held(const std::string& path) const {
  const auto held = held_.find(Native(path));
  return held == held_.end() ? nullptr : &held->second;
}

}  // namespace platform::web
