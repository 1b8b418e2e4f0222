// Loading a card file for inspection: the card as the player holds it, plus where its block
// starts and what its identity record says.
#pragma once

#include <cstdint>
#include <string>

#include "document/card_document.h"

namespace tools {

struct LoadedCard {
  document::CardDocument card;
  int64_t blockOffset = -1;
  document::Bytes identity;
};

// False with the card's last-error text in error when the file does not load.
bool LoadCardFile(const std::string& path, LoadedCard& loaded, std::string& error);

}  // namespace tools
