// The card files' calls by name on Windows (see document/system_files.h): wide calls throughout,
// and a replacement that is flushed to the disk before it is moved over the old file.
#include "document/system_files.h"

#include <windows.h>

#include <share.h>

#include <algorithm>

#include "platform/win32/wide_text.h"

namespace document {
namespace {

using platform::win32::WideFromUtf8;

// WriteFile takes at most a DWORD's worth at a time.
constexpr size_t kMaxChunk = 1u << 30;

bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_BAD_PATHNAME;
}

bool WriteAll(HANDLE file, const Bytes& bytes) {
  size_t total = 0;
  while (total < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - total, kMaxChunk));
    if (!WriteFile(file, bytes.data() + total, chunk, &written, nullptr) || written == 0) return false;
    total += written;
  }
  return true;
}

}  // namespace

std::FILE* OpenFileForReading(const std::string& path, bool& notFound) {
  std::FILE* file = _wfsopen(WideFromUtf8(path).c_str(), L"rb", _SH_DENYNO);
  notFound = !file && !PathExists(path);
  return file;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES || !IsNotFound(GetLastError());
}

bool RemoveFile(const std::string& path) { return DeleteFileW(WideFromUtf8(path).c_str()) != 0; }

bool WriteNewFileDurably(const std::string& path, const Bytes& bytes) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
  return CloseHandle(file) && written;
}

bool MoveOver(const std::string& source, const std::string& target) {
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

}  // namespace document
