/*
 * Reads a file through a C FILE handle, with the size measured once at opening and the position
 * counted here rather than asked of the handle. The factory hands out a stream only when both
 * seeks and the size query succeed; the stream then owns the handle and closes it on destruction.
 */
#include "document/file_stream.h"

#include <cstdint>

#include "document/system_files.h"

namespace document {
namespace {

bool SeekTo(std::FILE* file, uint64_t position, int origin) {
  // The seek calls take a signed offset, so a larger value would turn negative.
  if (position > INT64_MAX) return false;
#if defined(_WIN32)
  return _fseeki64(file, static_cast<int64_t>(position), origin) == 0;
#else
  return fseeko(file, static_cast<off_t>(position), origin) == 0;
#endif
}

int64_t Tell(std::FILE* file) {
#if defined(_WIN32)
  return _ftelli64(file);
#else
  return ftello(file);
#endif
}

}  // namespace

std::unique_ptr<FileStream> FileStream::OpenForReading(const std::string& path) {
  bool notFound = false;
  std::FILE* file = OpenFileForReading(path, notFound);
  if (!file) return nullptr;
  int64_t size = SeekTo(file, 0, SEEK_END) ? Tell(file) : -1;
  if (size < 0 || !SeekTo(file, 0, SEEK_SET)) {
    std::fclose(file);
    return nullptr;
  }
  return std::unique_ptr<FileStream>(new FileStream(file, static_cast<uint64_t>(size)));
}

FileStream::~FileStream() { std::fclose(file_); }

size_t FileStream::Read(void* buffer, size_t count) {
  size_t read = std::fread(buffer, 1, count, file_);
  position_ += read;
  return read;
}

bool FileStream::Write(const void*, size_t) { return false; }

bool FileStream::Seek(uint64_t position) {
  // Seeking to size_ itself is allowed and leaves the stream at its end.
  if (position > size_ || !SeekTo(file_, position, SEEK_SET)) return false;
  position_ = position;
  return true;
}

}  // namespace document
