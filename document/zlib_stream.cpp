/*
 * Runs zlib's deflate and inflate between the caller's memory and another byte stream, with one 64
 * KiB block in between. Compression collects its output in the block and writes it out whenever it
 * fills; Finish drains the rest, and Write is refused from then on. Decompression keeps packed
 * input in the block and unpacks straight into the caller's buffer. Both restore the noted
 * position before they touch the underlying stream and update it afterwards.
 */
#include "document/zlib_stream.h"

#include <algorithm>
#include <climits>

namespace document {
namespace {

// zlib counts in unsigned int; bigger requests are handed over in pieces.
constexpr size_t kMaxZlibPiece = UINT_MAX;

// zlib reports errors as negative codes; positive ones such as Z_STREAM_END and Z_NEED_DICT are
// passed back for the caller to judge.
template <typename Error>
int Check(int zlibResult) {
  if (zlibResult < 0) throw Error(kZlibFailure);
  return zlibResult;
}

uInt PieceSize(size_t count) { return static_cast<uInt>(std::min(count, kMaxZlibPiece)); }

}  // namespace

int ZlibLevel(CompressionLevel level) {
  switch (level) {
    case CompressionLevel::None: return Z_NO_COMPRESSION;
    case CompressionLevel::Fastest: return Z_BEST_SPEED;
    case CompressionLevel::Default: return Z_DEFAULT_COMPRESSION;
    case CompressionLevel::Best: return Z_BEST_COMPRESSION;
  }
  // Reached only by a value outside the enumerators, such as one cast from an int.
  throw ECompressionError(kZlibFailure);
}

TCustomZlibStream::TCustomZlibStream(ByteStream& underlying)
    : underlying_(underlying),
      notedPosition_(underlying.Position()),
      buffer_(std::make_unique<Bytef[]>(kBufferSize)) {}

uint64_t TCustomZlibStream::Size() const { throw EZlibError(kInvalidStreamOperation); }

void TCustomZlibStream::ReturnToNotedPosition() {
  if (underlying_.Position() != notedPosition_ && !underlying_.Seek(notedPosition_)) {
    throw EZlibError(kZlibFailure);
  }
}

TCompressionStream::TCompressionStream(CompressionLevel level, ByteStream& destination)
    : TCustomZlibStream(destination) {
  zlib_.next_out = buffer_.get();
  zlib_.avail_out = kBufferSize;
  Check<ECompressionError>(deflateInit(&zlib_, ZlibLevel(level)));
}

TCompressionStream::~TCompressionStream() {
  try {
    Finish();
  } catch (...) {
    // The caller that needs to know calls Finish() itself.
  }
}

bool TCompressionStream::Write(const void* data, size_t count) {
  if (!open_) throw ECompressionError(kInvalidStreamOperation);
  auto next = static_cast<const Bytef*>(data);
  while (count > 0) {
    uInt piece = PieceSize(count);
    zlib_.next_in = const_cast<Bytef*>(next);
    zlib_.avail_in = piece;
    while (zlib_.avail_in > 0) {
      Check<ECompressionError>(deflate(&zlib_, Z_NO_FLUSH));
      // Without output room the next deflate could make no progress and would return Z_BUF_ERROR,
      // which Check throws, so a full block is emptied at once.
      if (zlib_.avail_out == 0) FlushFullBuffer();
    }
    next += piece;
    count -= piece;
    taken_ += piece;
  }
  return true;
}

void TCompressionStream::Finish() {
  if (!open_) return;
  // Cleared before anything can throw, so that the destructor's own call to Finish returns at once
  // instead of releasing deflate twice.
  open_ = false;
  // Releases deflate on every way out, including a throw from the loop or the last write.
  struct DeflateRelease {
    z_stream& zlib;
    ~DeflateRelease() { deflateEnd(&zlib); }
  } release{zlib_};

  zlib_.next_in = nullptr;
  zlib_.avail_in = 0;
  while (Check<ECompressionError>(deflate(&zlib_, Z_FINISH)) != Z_STREAM_END) {
    // Short of the end, deflate stops only when the buffer is full.
    if (zlib_.avail_out != 0) throw ECompressionError(kZlibFailure);
    FlushFullBuffer();
  }
  // The last block is usually partly filled: with 65000 bytes of room left, 536 are written.
  WriteBuffer(kBufferSize - zlib_.avail_out);
}

bool TCompressionStream::Seek(uint64_t position) {
  if (position != taken_) throw ECompressionError(kInvalidStreamOperation);
  return true;
}

size_t TCompressionStream::Read(void*, size_t) { throw ECompressionError(kInvalidStreamOperation); }

void TCompressionStream::WriteBuffer(size_t count) {
  if (count == 0) return;
  ReturnToNotedPosition();
  if (!underlying_.Write(buffer_.get(), count)) throw ECompressionError(kZlibFailure);
  notedPosition_ = underlying_.Position();
}

void TCompressionStream::FlushFullBuffer() {
  WriteBuffer(kBufferSize);
  zlib_.next_out = buffer_.get();
  zlib_.avail_out = kBufferSize;
}

TDecompressionStream::TDecompressionStream(ByteStream& source)
    : TCustomZlibStream(source), startPosition_(notedPosition_) {
  Check<EDecompressionError>(inflateInit(&zlib_));
}

TDecompressionStream::~TDecompressionStream() { inflateEnd(&zlib_); }

size_t TDecompressionStream::Read(void* buffer, size_t count) {
  auto next = static_cast<Bytef*>(buffer);
  size_t produced = 0;
  while (produced < count && !ended_) {
    // Input left over from an earlier call is used up before the source is read again.
    if (zlib_.avail_in == 0) {
      ReturnToNotedPosition();
      // This reads whole blocks, so the source may end up past the end of the zlib stream.
      size_t got = underlying_.Read(buffer_.get(), kBufferSize);
      if (got == 0) break;
      notedPosition_ = underlying_.Position();
      zlib_.next_in = buffer_.get();
      zlib_.avail_in = static_cast<uInt>(got);
    }
    zlib_.next_out = next + produced;
    zlib_.avail_out = PieceSize(count - produced);
    uInt room = zlib_.avail_out;
    int result = Check<EDecompressionError>(inflate(&zlib_, Z_NO_FLUSH));
    // A preset dictionary is never part of a payload; waiting for one would never end.
    if (result == Z_NEED_DICT) throw EDecompressionError(kZlibFailure);
    // Room offered less room left is what this round gave; it can be zero while inflate still
    // reads headers.
    produced += room - zlib_.avail_out;
    // Once set, further reads give 0 bytes until a restart.
    ended_ = result == Z_STREAM_END;
  }
  produced_ += produced;
  return produced;
}

bool TDecompressionStream::Seek(uint64_t position) {
  if (position == 0) {
    Restart();
    return true;
  }
  if (position < produced_) throw EDecompressionError(kInvalidStreamOperation);
  Bytef discard[4096];
  // Skipping still has to unpack: going from 10000 to 20000 discards pieces of 4096, 4096 and 1808
  // bytes.
  while (produced_ < position) {
    auto piece = static_cast<size_t>(std::min<uint64_t>(position - produced_, sizeof discard));
    if (Read(discard, piece) < piece) return false;
  }
  return true;
}

bool TDecompressionStream::Write(const void*, size_t) {
  throw EDecompressionError(kInvalidStreamOperation);
}

void TDecompressionStream::Restart() {
  Check<EDecompressionError>(inflateReset(&zlib_));
  // Input read ahead belongs to a later part of the stream and must be dropped, so that the next
  // Read fetches from the start again.
  zlib_.next_in = nullptr;
  zlib_.avail_in = 0;
  produced_ = 0;
  ended_ = false;
  // The stream began where the source stood at creation, which need not be its start.
  notedPosition_ = startPosition_;
}

}  // namespace document
