// The card block at the end of a card file: identity record, card stream, animation section.
// Loading reads it into a card document; writing appends a fresh one built by the card's
// getters. Every operation leaves the reason for a false result in the card's ErrorText.
#pragma once

#include <string_view>

#include "document/byte_stream.h"
#include "document/card_document.h"

namespace document {

// The identity record's text: 30 bytes naming the card format.
const Bytes& IdentityText();

// The player part of a card file: everything before its card block, or the whole file.
std::string_view PlayerPartOf(std::string_view file);

// Reads the last card block in the stream into the card.
bool LoadFromStream(CardDocument& card, ByteStream& stream);

// Appends identity record, card stream and animation section at the buffer's end.
bool WriteCardBlock(CardDocument& card, MemoryStream& buffer);

// A card file: the card's player image followed by a fresh card block.
bool WriteCopy(CardDocument& card, Bytes& file);

}  // namespace document
