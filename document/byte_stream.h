// Positioned byte streams, the common ground of the component reader and writer, the zlib
// streams and the card block. Texts and payloads are byte strings (std::string): bytes in the
// ANSI code page, any value allowed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace document {

using Bytes = std::string;

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Reads up to count bytes at the position and moves past them; returns how many were read
  // (fewer only at the end of the stream).
  virtual size_t Read(void* buffer, size_t count) = 0;
  // Writes count bytes at the position, growing the stream as needed; false when it cannot.
  virtual bool Write(const void* data, size_t count) = 0;
  virtual uint64_t Position() const = 0;
  // Moves to an absolute position; false past the end.
  virtual bool Seek(uint64_t position) = 0;
  virtual uint64_t Size() const = 0;

  uint64_t Remaining() const { return Size() - Position(); }
};

// A stream over bytes in memory. It either owns its bytes or works on a caller's string
// (a "text stream": writing at position 0 then Truncate() replaces the text).
class MemoryStream : public ByteStream {
 public:
  MemoryStream() : bytes_(&own_) {}
  explicit MemoryStream(Bytes initial) : own_(std::move(initial)), bytes_(&own_) {}
  // Works on the caller's string, which must outlive the stream.
  static MemoryStream Over(Bytes& text) { return MemoryStream(&text); }

  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  MemoryStream(MemoryStream&& other) noexcept
      : own_(std::move(other.own_)),
        bytes_(other.bytes_ == &other.own_ ? &own_ : other.bytes_),
        position_(other.position_) {}

  size_t Read(void* buffer, size_t count) override {
    size_t available = position_ < bytes_->size() ? bytes_->size() - position_ : 0;
    size_t n = std::min(count, available);
    if (n) std::memcpy(buffer, bytes_->data() + position_, n);
    position_ += n;
    return n;
  }
  bool Write(const void* data, size_t count) override {
    if (position_ + count > bytes_->size()) bytes_->resize(position_ + count);
    if (count) std::memcpy(bytes_->data() + position_, data, count);
    position_ += count;
    return true;
  }
  uint64_t Position() const override { return position_; }
  bool Seek(uint64_t position) override {
    if (position > bytes_->size()) return false;
    position_ = static_cast<size_t>(position);
    return true;
  }
  uint64_t Size() const override { return bytes_->size(); }

  // Cuts the bytes at the current position.
  void Truncate() { bytes_->resize(position_); }

  Bytes& Data() { return *bytes_; }
  const Bytes& Data() const { return *bytes_; }

 private:
  explicit MemoryStream(Bytes* external) : bytes_(external) {}

  Bytes own_;
  Bytes* bytes_;
  size_t position_ = 0;
};

}  // namespace document
