// Packed payloads: media bytes held in a card as one complete zlib stream at the fastest level,
// with nothing before or after it. The zip handler packs and unpacks them in place for the card.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/byte_stream.h"
#include "document/zlib_stream.h"

namespace document {

// Nothing a card holds comes near this; a payload that would unpack past it is treated as
// damaged instead of being allowed to exhaust memory.
inline constexpr uint64_t kMaxUnpackedPayload = uint64_t{512} << 20;

// Both throw EZlibError (damaged data, or a result past the limit) or std::bad_alloc. A card's
// own payloads are packed at the fastest level; a level of its own is for whole files that
// travel, such as the card a card page carries.
Bytes PackPayload(std::string_view data, CompressionLevel level = CompressionLevel::Fastest);
// Unpacks the payload that starts at the source's position, up to the end of its zlib stream
// or of the source. A payload cut short yields what its bytes hold.
Bytes UnpackPayload(ByteStream& source, uint64_t limit = kMaxUnpackedPayload);

// Each operation stores "Out of memory" in the caller's last-error text (and in the handler's
// own copy) before it starts, catches every error and reports it as false. A failed unpack
// leaves the bytes as they were.
class TZipHandler {
 public:
  explicit TZipHandler(uint64_t unpackLimit = kMaxUnpackedPayload) : unpackLimit_(unpackLimit) {}

  bool PackBuffer(MemoryStream& buffer, std::string& errorText);
  // Reads the packed bytes from the buffer's start.
  bool UnpackBuffer(MemoryStream& buffer, std::string& errorText);
  bool PackText(Bytes& text, std::string& errorText);
  bool UnpackText(Bytes& text, std::string& errorText);

  const std::string& LastError() const { return lastError_; }

 private:
  template <typename Operation>
  bool Guarded(std::string& errorText, Operation operation);

  uint64_t unpackLimit_;
  std::string lastError_;
};

// The process-wide zip handler, created on first use; null when it cannot be created (the next
// call tries again).
TZipHandler* ZipHandler();
// Frees the process-wide zip handler; part of the ordered release at program end.
void ReleaseZipHandler();

}  // namespace document
