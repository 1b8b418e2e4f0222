/*
 * Carries out Windows-style file requests on the Linux disk. Each path goes through NativePath
 * before it reaches the system, and failures come back as false, null, zero, an empty list or the
 * invalid attribute value, not as exceptions from the file calls. Removing and overwriting first
 * ask Attributes whether the target is read-only or a folder. The class keeps no state between
 * calls, so the disk itself is the only thing its instances share.
 */
#include "platform/headless/headless_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/headless/native_path.h"

namespace platform::headless {
namespace {

namespace fs = std::filesystem;

// Windows refuses to delete or replace these, whoever asks (even where Linux would allow it).
constexpr uint32_t kNotRemovable = file_attribute::kReadOnly | file_attribute::kDirectory;

// Owns an open, non-null FILE and closes it on destruction. The size is the one measured at
// opening; later growth stays out of Size.
class StdioFile : public ReadableFile {
 public:
  StdioFile(FILE* file, uint64_t size) : file_(file), size_(size) {}
  ~StdioFile() override { std::fclose(file_); }
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    // Seeking before each read makes the result independent of earlier reads. At or past the end
    // the answer is 0 bytes; a read that crosses the end comes back short.
    if (offset >= size_ || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, count, file_);
  }

 private:
  FILE* file_;
  uint64_t size_;
};

// From the Unix epoch to the Windows clock's: 1601 to 1970 in 100-nanosecond steps.
constexpr uint64_t kWindowsEpochOffset = 116444736000000000ull;

// One second after the Unix epoch is 10,000,000 steps, giving 116444736010000000. For times before
// 1970 the negative count wraps when cast, and the unsigned sum wraps back to the right value.
uint64_t WindowsTime(std::chrono::system_clock::time_point time) {
  using Steps = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  return kWindowsEpochOffset + static_cast<uint64_t>(std::chrono::duration_cast<Steps>(time.time_since_epoch()).count());
}

}  // namespace

uint32_t HeadlessFileSystem::Attributes(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::status(NativePath(path), error);
  if (error || !fs::exists(status)) return file_attribute::kInvalid;
  uint32_t attributes = fs::is_directory(status) ? file_attribute::kDirectory : file_attribute::kArchive;
  // The permission bit decides, not what this process may do: mode 0444 reads as read-only even
  // for root.
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) attributes |= file_attribute::kReadOnly;
  return attributes;
}

bool HeadlessFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  std::error_code error;
  // Only the read-only flag has an effect; the other attribute bits are ignored.
  auto option = (attributes & file_attribute::kReadOnly) ? fs::perm_options::remove : fs::perm_options::add;
  fs::permissions(NativePath(path), fs::perms::owner_write, option, error);
  return !error;
}

bool HeadlessFileSystem::NameInUse(const std::string& path) {
  // A name counts as free only when the entry or a folder on its way is absent; other errors, such
  // as a denied search, count as in use.
  return access(NativePath(path).c_str(), F_OK) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool HeadlessFileSystem::RemoveFile(const std::string& path) {
  uint32_t attributes = Attributes(path);
  if (attributes == file_attribute::kInvalid || (attributes & kNotRemovable)) return false;
  std::error_code error;
  return fs::remove(NativePath(path), error) && !error;
}

bool HeadlessFileSystem::MakeFolder(const std::string& path) {
  std::error_code error;
  // An existing folder also gives false, and the parent must already exist.
  return fs::create_directory(NativePath(path), error) && !error;
}

std::unique_ptr<ReadableFile> HeadlessFileSystem::OpenForReading(const std::string& path) {
  const std::string native = NativePath(path);
  std::error_code error;
  // On Linux fopen can open a folder for reading, so folders are turned away here.
  if (!fs::is_regular_file(native, error)) return nullptr;
  uint64_t size = fs::file_size(native, error);
  if (error) return nullptr;
  FILE* file = std::fopen(native.c_str(), "rb");
  if (!file) return nullptr;
  return std::make_unique<StdioFile>(file, size);
}

bool HeadlessFileSystem::WriteWholeFile(const std::string& path, std::vector<uint8_t> bytes) {
  uint32_t attributes = Attributes(path);
  // A missing file passes this test and is created below.
  if (attributes != file_attribute::kInvalid && (attributes & kNotRemovable)) return false;
  FILE* file = std::fopen(NativePath(path).c_str(), "wb");
  if (!file) return false;
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first so that it happens even after a failed write; it also flushes the buffer,
  // which can itself fail.
  return std::fclose(file) == 0 && written;
}

bool HeadlessFileSystem::WriteNewFileDurably(const std::string& path, std::string_view bytes) {
  // O_EXCL makes the call fail when the name already exists, so nothing is overwritten.
  const int file = open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0) return false;
  size_t total = 0;
  while (total < bytes.size()) {
    const ssize_t written = write(file, bytes.data() + total, bytes.size() - total);
    // A write may take only part of the bytes or be interrupted by a signal; the loop goes on from
    // the total reached.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    total += static_cast<size_t>(written);
  }
  const bool synced = total == bytes.size() && fsync(file) == 0;
  return close(file) == 0 && synced;
}

// rename replaces its target in one step.
bool HeadlessFileSystem::MoveOver(const std::string& source, const std::string& target) {
  return std::rename(NativePath(source).c_str(), NativePath(target).c_str()) == 0;
}

std::vector<FileEntry> HeadlessFileSystem::ListFiles(const std::string& folder) {
  std::vector<FileEntry> files;
  std::error_code error;
  fs::directory_iterator entries(NativePath(folder), error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::error_code entryError;
    // The separate error code lets one unreadable entry be skipped without ending the listing.
    if (!entries->is_regular_file(entryError)) continue;
    const fs::file_time_type written = entries->last_write_time(entryError);
    if (entryError) continue;
    files.push_back({entries->path().filename().string(), WindowsTime(std::chrono::file_clock::to_sys(written))});
  }
  return files;
}

uint64_t HeadlessFileSystem::CurrentTime() { return WindowsTime(std::chrono::system_clock::now()); }

}  // namespace platform::headless

namespace platform {

// Built on the first call and shared by all callers.
FileSystem& DiskFiles() {
  static headless::HeadlessFileSystem files;
  return files;
}

}  // namespace platform
