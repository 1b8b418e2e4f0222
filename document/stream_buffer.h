// Block-buffered access to a byte stream for the component reader and writer: the stream is
// touched in 4096-byte blocks, and the reader hands back what it read ahead, so other data
// can follow a component stream in the same byte stream.
#pragma once

#include <cstdint>
#include <string>

#include "document/byte_stream.h"

namespace document {

class BufferedReader {
 public:
  static constexpr size_t kBufferSize = 4096;

  explicit BufferedReader(ByteStream& stream);
  // Leaves the stream just after the last byte consumed.
  ~BufferedReader();
  BufferedReader(const BufferedReader&) = delete;
  BufferedReader& operator=(const BufferedReader&) = delete;

  // Every read below throws EStreamError("Stream read error") when the stream ends first.
  uint8_t PeekByte();
  uint8_t ReadByte();
  void Read(void* buffer, size_t count);
  // Reads count bytes; count is checked against what is left before anything is allocated.
  Bytes ReadBytes(uint64_t count);
  void Skip(uint64_t count);
  // Bytes left in the buffer and the stream together.
  uint64_t Available() const;

 private:
  void Fill();
  void Require(uint64_t count) const;

  ByteStream& stream_;
  char buffer_[kBufferSize];
  size_t position_ = 0;
  size_t end_ = 0;
};

class BufferedWriter {
 public:
  static constexpr size_t kBufferSize = 4096;

  explicit BufferedWriter(ByteStream& stream) : stream_(stream) {}
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  // Throw EStreamError("Stream write error") when the stream refuses bytes.
  void Write(const void* data, size_t count);
  void WriteByte(uint8_t value) { Write(&value, 1); }
  void Flush();

 private:
  ByteStream& stream_;
  char buffer_[kBufferSize];
  size_t used_ = 0;
};

}  // namespace document
