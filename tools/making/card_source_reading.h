// A card read back into the source it can be made from: the manifest (every setting the card
// holds, written out) and each medium as a file, as `extract` names them. Takes a card file
// (a player with a card, or a bare block) or a card page made by `web`.
#pragma once

#include <string>
#include <string_view>

#include "animation/group.h"
#include "document/card_document.h"
#include "tools/making/card_maker.h"

namespace making {

// The source of a card already loaded; the card's own icon too when the player part it came
// with holds one.
void SourceOfCard(const document::CardDocument& card, const animation::TSAG& animations, CardSource& source,
                  std::string_view playerPart = {});

// False with the card's last-error text (or why the page holds no card) in error.
bool ReadCardSource(std::string_view file, CardSource& source, std::string& error);

}  // namespace making
