#include "platform/headless/headless_file_system.h"

#include <cstdio>
#include <filesystem>

#include "platform/headless/native_path.h"

namespace platform::headless {
namespace {

namespace fs = std::filesystem;

// Windows refuses to delete or replace these, whoever asks (even where Linux would allow it).
constexpr uint32_t kNotRemovable = file_attribute::kReadOnly | file_attribute::kDirectory;

class StdioFile : public ReadableFile {
 public:
  StdioFile(FILE* file, uint64_t size) : file_(file), size_(size) {}
  ~StdioFile() override { std::fclose(file_); }
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset >= size_ || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, count, file_);
  }

 private:
  FILE* file_;
  uint64_t size_;
};

}  // namespace

uint32_t HeadlessFileSystem::Attributes(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::status(NativePath(path), error);
  if (error || !fs::exists(status)) return file_attribute::kInvalid;
  uint32_t attributes = fs::is_directory(status) ? file_attribute::kDirectory : file_attribute::kArchive;
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) attributes |= file_attribute::kReadOnly;
  return attributes;
}

bool HeadlessFileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  std::error_code error;
  auto option = (attributes & file_attribute::kReadOnly) ? fs::perm_options::remove : fs::perm_options::add;
  fs::permissions(NativePath(path), fs::perms::owner_write, option, error);
  return !error;
}

bool HeadlessFileSystem::RemoveFile(const std::string& path) {
  uint32_t attributes = Attributes(path);
  if (attributes == file_attribute::kInvalid || (attributes & kNotRemovable)) return false;
  std::error_code error;
  return fs::remove(NativePath(path), error) && !error;
}

bool HeadlessFileSystem::MakeFolder(const std::string& path) {
  std::error_code error;
  return fs::create_directory(NativePath(path), error) && !error;
}

std::unique_ptr<ReadableFile> HeadlessFileSystem::OpenForReading(const std::string& path) {
  const std::string native = NativePath(path);
  std::error_code error;
  if (!fs::is_regular_file(native, error)) return nullptr;
  uint64_t size = fs::file_size(native, error);
  if (error) return nullptr;
  FILE* file = std::fopen(native.c_str(), "rb");
  if (!file) return nullptr;
  return std::make_unique<StdioFile>(file, size);
}

bool HeadlessFileSystem::WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  uint32_t attributes = Attributes(path);
  if (attributes != file_attribute::kInvalid && (attributes & kNotRemovable)) return false;
  FILE* file = std::fopen(NativePath(path).c_str(), "wb");
  if (!file) return false;
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace platform::headless
