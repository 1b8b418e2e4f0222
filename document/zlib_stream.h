// Streams that compress into, or decompress from, another byte stream in the zlib format.
// Errors are thrown as EZlibError; the payload functions and the zip handler turn them into a
// false result.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "document/byte_stream.h"

namespace document {

class EZlibError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class ECompressionError : public EZlibError {
 public:
  using EZlibError::EZlibError;
};
class EDecompressionError : public EZlibError {
 public:
  using EZlibError::EZlibError;
};

inline constexpr const char* kInvalidStreamOperation = "Invalid stream operation";
inline constexpr const char* kZlibFailure = "error";

enum class CompressionLevel : int { None = 0, Fastest = 1, Default = 2, Best = 3 };

// The zlib level behind each compression level.
int ZlibLevel(CompressionLevel level);

// The zlib state over an underlying stream. The underlying stream may be moved by others
// between calls; every access first returns it to where this stream left off.
class TCustomZlibStream : public ByteStream {
 public:
  static constexpr size_t kBufferSize = 65536;

  TCustomZlibStream(const TCustomZlibStream&) = delete;
  TCustomZlibStream& operator=(const TCustomZlibStream&) = delete;

  // Neither stream knows its full length.
  uint64_t Size() const override;

 protected:
  explicit TCustomZlibStream(ByteStream& underlying);
  ~TCustomZlibStream() override = default;

  void ReturnToNotedPosition();

  ByteStream& underlying_;
  uint64_t notedPosition_;
  z_stream zlib_{};
  std::unique_ptr<Bytef[]> buffer_;
};

// Takes uncompressed bytes and writes the zlib stream into the destination, starting at the
// destination's position at creation.
class TCompressionStream final : public TCustomZlibStream {
 public:
  TCompressionStream(CompressionLevel level, ByteStream& destination);
  // Finishes the stream if Finish() was not called; a failure there goes unreported.
  ~TCompressionStream() override;

  bool Write(const void* data, size_t count) override;
  // Writes the end of the zlib stream and releases deflate. Nothing may be written after it.
  void Finish();

  // Counts the bytes taken in.
  uint64_t Position() const override { return taken_; }
  // Only the current position may be asked for.
  bool Seek(uint64_t position) override;
  size_t Read(void* buffer, size_t count) override;

 private:
  void WriteBuffer(size_t count);
  void FlushFullBuffer();

  uint64_t taken_ = 0;
  bool open_ = true;
};

// Gives the uncompressed bytes of the zlib stream that starts at the source's position at
// creation. Reading ends at the end of the zlib stream or when the source is used up, whichever
// comes first; a source cut short is not an error.
class TDecompressionStream final : public TCustomZlibStream {
 public:
  explicit TDecompressionStream(ByteStream& source);
  ~TDecompressionStream() override;

  // Fewer than count bytes only at the end of the zlib stream or of the source.
  size_t Read(void* buffer, size_t count) override;

  // Counts the bytes given out.
  uint64_t Position() const override { return produced_; }
  // 0 restarts from the beginning; forward skips bytes (false when the data ends first);
  // backwards fails.
  bool Seek(uint64_t position) override;
  bool Write(const void* data, size_t count) override;

 private:
  void Restart();

  uint64_t startPosition_;
  uint64_t produced_ = 0;
  bool ended_ = false;
};

}  // namespace document
