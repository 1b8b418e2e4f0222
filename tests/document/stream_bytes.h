// Building component streams byte by byte in tests.
#pragma once

#include <cstdint>
#include <string>

#include "document/byte_stream.h"
#include "document/card_signature.h"

namespace document {

// "\x02\x00"_b keeps its zero bytes.
inline Bytes operator""_b(const char* bytes, size_t size) { return Bytes(bytes, size); }

inline Bytes Short(const Bytes& text) { return static_cast<char>(text.size()) + text; }

inline Bytes Le32(uint32_t value) {
  Bytes bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  return bytes;
}

// Signature, class name and an empty component name.
inline Bytes Head(const Bytes& className) { return StreamSignature() + Short(className) + Short(""); }

// End of properties and end of children.
inline Bytes End() { return Bytes(2, '\0'); }

}  // namespace document
