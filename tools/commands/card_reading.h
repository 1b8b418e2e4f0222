// Loading a card file for inspection: the card and its animations as the player holds them,
// plus where its block starts and what its identity record says. The file is read once.
#pragma once

#include <cstdint>
#include <string>

#include "document/card_document.h"
#include "tools/making/tool_animations.h"

namespace tools {

struct LoadedCard {
  making::ToolAnimations animations;
  document::CardDocument card{nullptr, &animations.Group()};
  int64_t blockOffset = -1;
  document::Bytes identity;
  document::Bytes playerPart;  // the bytes before the block: empty for a bare block
  document::Bytes file;        // the whole card file
};

// False with the card's last-error text in error when the file does not load.
bool LoadCardFile(const std::string& path, LoadedCard& loaded, std::string& error);

}  // namespace tools
