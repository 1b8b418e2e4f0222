// Media packed for a card, kept from one making of a source to the next: the designer makes
// the card again after every change, while its photo, sound and strips rarely change. Each
// payload is found by the very bytes it packs, so a card made with them is the card made
// without.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "document/byte_stream.h"

namespace making {

class PackedMedia {
 public:
  // The bytes packed as document::PackPayload packs a card's media (which may throw as it does).
  const document::Bytes& Pack(std::string_view bytes);
  // Lets go of what the making that ends did not use: media an edit replaced.
  void EndMaking();

 private:
  std::map<std::string, document::Bytes, std::less<>> kept_, used_;
};

}  // namespace making
