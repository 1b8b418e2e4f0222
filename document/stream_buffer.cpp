/*
 * Moves bytes between callers and a byte stream through one block each way. In the reader,
 * position_ to end_ marks the bytes read ahead but not yet consumed; Fill replaces the block only
 * once these are used up. The writer collects bytes until Flush, which must be called at the end
 * because destruction writes nothing.
 */
#include "document/stream_buffer.h"

#include <algorithm>
#include <cstring>

#include "document/component_stream.h"
#include "document/stream_error.h"

namespace document {

BufferedReader::BufferedReader(ByteStream& stream) : stream_(stream) {}

// With 4096 bytes read ahead and 100 consumed, this steps back 3996, to 100.
BufferedReader::~BufferedReader() { stream_.Seek(stream_.Position() - (end_ - position_)); }

uint64_t BufferedReader::Available() const {
  uint64_t size = stream_.Size();
  uint64_t position = stream_.Position();
  // The comparison keeps the unsigned difference from wrapping when the position lies past the
  // end.
  return (end_ - position_) + (size > position ? size - position : 0);
}

void BufferedReader::Require(uint64_t count) const {
  if (count > Available()) throw EStreamError(kStreamReadError);
}

void BufferedReader::Fill() {
  position_ = 0;
  end_ = stream_.Read(buffer_, kBufferSize);
  if (end_ == 0) throw EStreamError(kStreamReadError);
}

uint8_t BufferedReader::PeekByte() {
  if (position_ == end_) Fill();
  return static_cast<uint8_t>(buffer_[position_]);
}

uint8_t BufferedReader::ReadByte() {
  uint8_t value = PeekByte();
  ++position_;
  return value;
}

void BufferedReader::Read(void* buffer, size_t count) {
  Require(count);
  char* out = static_cast<char*>(buffer);
  size_t buffered = std::min(count, end_ - position_);
  if (buffered) std::memcpy(out, buffer_ + position_, buffered);
  position_ += buffered;
  count -= buffered;
  if (count == 0) return;
  // A remainder of a block or more goes straight into the caller's memory; the buffer is empty by
  // now, so the order holds.
  if (count >= kBufferSize) {
    if (stream_.Read(out + buffered, count) != count) throw EStreamError(kStreamReadError);
    return;
  }
  Fill();
  if (end_ < count) throw EStreamError(kStreamReadError);
  std::memcpy(out + buffered, buffer_, count);
  position_ = count;
}

Bytes BufferedReader::ReadBytes(uint64_t count) {
  Require(count);
  Bytes bytes(static_cast<size_t>(count), '\0');
  Read(bytes.data(), bytes.size());
  return bytes;
}

void BufferedReader::Skip(uint64_t count) {
  Require(count);
  size_t buffered = static_cast<size_t>(std::min<uint64_t>(count, end_ - position_));
  position_ += buffered;
  count -= buffered;
  if (count && !stream_.Seek(stream_.Position() + count)) throw EStreamError(kStreamReadError);
}

void BufferedWriter::Write(const void* data, size_t count) {
  // Pending bytes go out first, so a large block written directly below cannot overtake them.
  if (used_ + count > kBufferSize) Flush();
  if (count >= kBufferSize) {
    if (!stream_.Write(data, count)) throw EStreamError(kStreamWriteError);
    return;
  }
  std::memcpy(buffer_ + used_, data, count);
  used_ += count;
}

void BufferedWriter::Flush() {
  if (used_ && !stream_.Write(buffer_, used_)) throw EStreamError(kStreamWriteError);
  used_ = 0;
}

}  // namespace document
