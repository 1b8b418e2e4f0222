// Component streams put together byte by byte, so that tests can damage them on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include "document/card_signature.h"

namespace i18n::testing {

class StreamBuilder {
 public:
  StreamBuilder& Signature(std::string_view signature = document::StreamSignature()) {
    bytes_ += signature;
    return *this;
  }
  StreamBuilder& Header(std::string_view className = "TLanguage") {
    Signature();
    ShortString(className);
    return ShortString("");
  }
  // A property with a short string value (at most 255 bytes).
  StreamBuilder& Text(std::string_view name, std::string_view value) {
    ShortString(name);
    bytes_ += '\x06';
    return ShortString(value);
  }
  // A property with a long string value whose length field claims the given length.
  StreamBuilder& LongText(std::string_view name, std::string_view value, uint32_t claimedLength) {
    ShortString(name);
    bytes_ += '\x0C';
    for (int shift = 0; shift < 32; shift += 8) bytes_ += static_cast<char>(claimedLength >> shift);
    bytes_ += value;
    return *this;
  }
  StreamBuilder& LongText(std::string_view name, std::string_view value) {
    return LongText(name, value, static_cast<uint32_t>(value.size()));
  }
  // The ends of the property and child lists.
  StreamBuilder& End() {
    bytes_ += std::string(2, '\0');
    return *this;
  }
  StreamBuilder& Raw(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
  }
  StreamBuilder& ShortString(std::string_view text) {
    bytes_ += static_cast<char>(text.size());
    bytes_ += text;
    return *this;
  }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace i18n::testing
