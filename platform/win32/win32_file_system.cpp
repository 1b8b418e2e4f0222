#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>

#include "platform/folders.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// ReadFile and WriteFile take at most a DWORD's worth at a time.
constexpr size_t kMaxChunk = 1u << 30;

// Owns its handle, so copying is forbidden: two copies would close it twice. The size is the one
// measured at opening. As others may write to the file meanwhile, ReadAt checks just the starting
// offset against it and lets ReadFile find the real end.
class Win32ReadableFile : public ReadableFile {
 public:
  Win32ReadableFile(HANDLE file, uint64_t size) : file_(file), size_(size) {}
  ~Win32ReadableFile() override { CloseHandle(file_); }
  Win32ReadableFile(const Win32ReadableFile&) = delete;
  Win32ReadableFile& operator=(const Win32ReadableFile&) = delete;

  uint64_t Size() const override { return size_; }

  // Returns the bytes read, fewer than asked at the end of the file or on an error. In a 10-byte
  // file, offset 8 with count 5 gives 2, and offset 10 gives 0. Each call moves the handle's one
  // file pointer, so simultaneous reads through one object would disturb each other.
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (offset >= size_ || !SetFilePointerEx(file_, position, nullptr, FILE_BEGIN)) return 0;
    size_t total = 0;
    while (total < count) {
      DWORD read = 0;
      const DWORD chunk = static_cast<DWORD>(std::min(count - total, kMaxChunk));
      if (!ReadFile(file_, static_cast<char*>(buffer) + total, chunk, &read, nullptr) || read == 0) break;
      total += read;
    }
    return total;
  }

 private:
  HANDLE file_;
  uint64_t size_;
};

// Goes on from what WriteFile accepted, so 2.5 GiB needs at least three calls. Zero bytes written
// counts as failure, or the loop might never end; empty input succeeds without a call.
bool WriteAll(HANDLE file, const char* data, size_t size) {
  size_t total = 0;
  while (total < size) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min(size - total, kMaxChunk));
    if (!WriteFile(file, data + total, chunk, &written, nullptr) || written == 0) return false;
    total += written;
  }
  return true;
}

// The errors that mean nothing can be there under this name. Others, such as access denied, leave
// open that something is.
bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_BAD_PATHNAME;
}

// Joins the two halves into one count of 100-nanosecond steps since 1601: high 1 and low 5 give
// 4294967301.
uint64_t Steps(const FILETIME& time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

}  // namespace

// On failure this is INVALID_FILE_ATTRIBUTES, all bits set, so test for it before testing single
// bits.
uint32_t Win32FileSystem::Attributes(const std::string& path) {
  return static_cast<uint32_t>(GetFileAttributesW(WideFromUtf8(path).c_str()));
}

bool Win32FileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
  return SetFileAttributesW(WideFromUtf8(path).c_str(), attributes) != 0;
}

// Leans towards "in use": a folder counts, and so does a name whose attributes can't be read for a
// reason other than its absence.
bool Win32FileSystem::NameInUse(const std::string& path) {
  return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES || !IsNotFound(GetLastError());
}

bool Win32FileSystem::RemoveFile(const std::string& path) {
  return DeleteFileW(WideFromUtf8(path).c_str()) != 0;
}

// Makes the last folder of the path only; false if its parent is missing or the name already
// exists.
bool Win32FileSystem::MakeFolder(const std::string& path) {
  return CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) != 0;
}

std::unique_ptr<ReadableFile> Win32FileSystem::OpenForReading(const std::string& path) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<Win32ReadableFile>(file, static_cast<uint64_t>(size.QuadPart));
}

bool Win32FileSystem::WriteWholeFile(const std::string& path, std::vector<uint8_t> bytes) {
  const std::wstring widePath = WideFromUtf8(path);
  HANDLE file = CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const bool closed = CloseHandle(file) != 0;
  if (written && closed) return true;
  // A cut-off file is worse than none: whoever reads it next would take it for whole.
  DeleteFileW(widePath.c_str());
  return false;
}

// CREATE_NEW refuses a name that exists, so nothing is overwritten. Unlike WriteWholeFile, a
// failure partway leaves the new file in place.
bool Win32FileSystem::WriteNewFileDurably(const std::string& path, std::string_view bytes) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(file, bytes.data(), bytes.size()) && FlushFileBuffers(file);
  // CloseHandle stands first so that it runs even when writing failed.
  return CloseHandle(file) && written;
}

bool Win32FileSystem::MoveOver(const std::string& source, const std::string& target) {
  const std::wstring from = WideFromUtf8(source);
  const std::wstring to = WideFromUtf8(target);
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExW(from.c_str(), to.c_str(), kFlags)) return true;
  // A read-only card is replaced all the same, as deleting it first always allowed; should the
  // move still fail, it gets its attribute back.
  const DWORD attributes = GetFileAttributesW(to.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return false;
  if (!SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return false;
  if (MoveFileExW(from.c_str(), to.c_str(), kFlags)) return true;
  SetFileAttributesW(to.c_str(), attributes);
  return false;
}

// Lists files directly in the folder, in whatever order the file system gives them. A folder that
// can't be searched yields an empty list, just like one without files.
std::vector<FileEntry> Win32FileSystem::ListFiles(const std::string& folder) {
  std::vector<FileEntry> files;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WideFromUtf8(WithTrailingBackslash(folder) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      files.push_back({Utf8FromWide(found.cFileName), Steps(found.ftLastWriteTime)});
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

uint64_t Win32FileSystem::CurrentTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return Steps(now);
}

}  // namespace platform::win32

namespace platform {

FileSystem& DiskFiles() {
  static win32::Win32FileSystem files;
  return files;
}

}  // namespace platform
