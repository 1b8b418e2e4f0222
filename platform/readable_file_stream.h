// A platform file opened for reading, seen as a read-only byte stream, so that a file is read
// as far as its component stream goes and never loaded whole.
#pragma once

#include "document/byte_stream.h"
#include "platform/file_system.h"

namespace platform {

class ReadableFileStream : public document::ByteStream {
 public:
  explicit ReadableFileStream(ReadableFile& file) : file_(file) {}

  size_t Read(void* buffer, size_t count) override {
    size_t read = file_.ReadAt(position_, buffer, count);
    position_ += read;
    return read;
  }
  bool Write(const void*, size_t) override { return false; }
  uint64_t Position() const override { return position_; }
  bool Seek(uint64_t position) override {
    if (position > file_.Size()) return false;
    position_ = position;
    return true;
  }
  uint64_t Size() const override { return file_.Size(); }

 private:
  ReadableFile& file_;
  uint64_t position_ = 0;
};

}  // namespace platform
