/*
 * Packs and unpacks whole payloads in memory over the zlib streams. PackPayload and UnpackPayload
 * do the work and throw on failure; the handler's methods run them through Guarded, which turns
 * exceptions into false. Results are built apart from the input and replace it only when complete.
 */
#include "document/zip_handler.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "document/zlib_stream.h"

namespace document {
namespace {

constexpr const char* kOutOfMemory = "Out of memory";
constexpr const char* kPayloadTooLarge = "Payload too large";
constexpr size_t kMinUnpackRoom = 65536;

// Most payloads are pictures and sounds that deflate hardly shrinks, so a little more than the
// packed size usually holds the result in one go; the rest grows by doubling.
size_t FirstUnpackRoom(uint64_t packedSize, size_t cap) {
  // 100000 packed bytes give room for 125000; 40000 would give 50000, which is raised to 65536.
  // The cap wins over both.
  uint64_t guess = std::max<uint64_t>(packedSize + packedSize / 4, kMinUnpackRoom);
  return static_cast<size_t>(std::min<uint64_t>(guess, cap));
}

void ReplaceContent(MemoryStream& buffer, Bytes bytes) {
  buffer.Data() = std::move(bytes);
  buffer.Seek(buffer.Size());
}

std::unique_ptr<TZipHandler>& ZipHandlerSlot() {
  static std::unique_ptr<TZipHandler> slot;
  return slot;
}

}  // namespace

Bytes PackPayload(std::string_view data, CompressionLevel level) {
  MemoryStream packed;
  TCompressionStream compressor(level, packed);
  compressor.Write(data.data(), data.size());
  // The end of the zlib stream is written here, so this must come before the packed bytes are
  // taken.
  compressor.Finish();
  return std::move(packed.Data());
}

Bytes UnpackPayload(ByteStream& source, uint64_t limit) {
  const auto cap = static_cast<size_t>(std::min<uint64_t>(limit, SIZE_MAX));
  TDecompressionStream decompressor(source);
  Bytes unpacked(FirstUnpackRoom(source.Remaining(), cap), '\0');
  size_t filled = 0;
  for (;;) {
    filled += decompressor.Read(unpacked.data() + filled, unpacked.size() - filled);
    // A short read means that the data has ended, so filled is the final size.
    if (filled < unpacked.size()) break;
    if (filled == cap) {
      // The result fills the limit exactly; one more byte tells a payload that just fits from one
      // that is too large.
      char probe;
      if (decompressor.Read(&probe, 1) != 0) throw EDecompressionError(kPayloadTooLarge);
      break;
    }
    // Comparing with half the cap keeps the doubling from overflowing or passing the cap.
    unpacked.resize(filled <= cap / 2 ? filled * 2 : cap);
  }
  unpacked.resize(filled);
  return unpacked;
}

template <typename Operation>
bool TZipHandler::Guarded(std::string& errorText, Operation operation) {
  try {
    // The text is set up front and stays after success too, so only the returned value tells the
    // outcome.
    errorText = kOutOfMemory;
    lastError_ = kOutOfMemory;
    operation();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TZipHandler::PackBuffer(MemoryStream& buffer, std::string& errorText) {
  return Guarded(errorText, [&] { ReplaceContent(buffer, PackPayload(buffer.Data())); });
}

bool TZipHandler::UnpackBuffer(MemoryStream& buffer, std::string& errorText) {
  const uint64_t position = buffer.Position();
  bool unpacked = Guarded(errorText, [&] {
    buffer.Seek(0);
    ReplaceContent(buffer, UnpackPayload(buffer, unpackLimit_));
  });
  // Unpacking moved the position to the start and onward; the bytes are still the old ones,
  // because they are replaced only after a full unpack.
  if (!unpacked) buffer.Seek(position);
  return unpacked;
}

bool TZipHandler::PackText(Bytes& text, std::string& errorText) {
  return Guarded(errorText, [&] { text = PackPayload(text); });
}

bool TZipHandler::UnpackText(Bytes& text, std::string& errorText) {
  return Guarded(errorText, [&] {
    MemoryStream packed = MemoryStream::Over(text);
    text = UnpackPayload(packed, unpackLimit_);
  });
}

TZipHandler* ZipHandler() {
  auto& slot = ZipHandlerSlot();
  if (!slot) slot.reset(new (std::nothrow) TZipHandler());
  return slot.get();
}

void ReleaseZipHandler() { ZipHandlerSlot().reset(); }

}  // namespace document
