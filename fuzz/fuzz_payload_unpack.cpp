// Unpacking of outside payload bytes: never a crash or a hang; a failure leaves the bytes as
// they were; whatever unpacks is the same through both variants and survives a round trip.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/zip_handler.h"

using document::Bytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static document::TZipHandler handler;
  std::string errorText;
  const Bytes packed(reinterpret_cast<const char*>(data), size);

  Bytes text = packed;
  if (!handler.UnpackText(text, errorText)) {
    if (text != packed) std::abort();
    return 0;
  }

  document::MemoryStream buffer(packed);
  if (!handler.UnpackBuffer(buffer, errorText) || buffer.Data() != text) std::abort();

  Bytes repacked = text;
  if (!handler.PackText(repacked, errorText) || !handler.UnpackText(repacked, errorText) ||
      repacked != text) {
    std::abort();
  }
  return 0;
}
