// A byte stream that reads a file in place, so that a large card is not copied into memory
// as a whole before its block is found and read. Others may read and write the file meanwhile.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "document/byte_stream.h"

namespace document {

class FileStream : public ByteStream {
 public:
  // Null when the file cannot be opened for reading.
  static std::unique_ptr<FileStream> OpenForReading(const std::string& path);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  // The stream is read-only.
  bool Write(const void* data, size_t count) override;
  uint64_t Position() const override { return position_; }
  bool Seek(uint64_t position) override;
  uint64_t Size() const override { return size_; }

 private:
  FileStream(std::FILE* file, uint64_t size) : file_(file), size_(size) {}

  std::FILE* file_;
  uint64_t size_;
  uint64_t position_ = 0;
};

}  // namespace document
