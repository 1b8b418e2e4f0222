// The texts that mark a card block: the card's class name, the identity record's class name and
// the stream signature. A card block is found by these texts alone, so the program itself must
// never hold the whole chain of them, or a bare player would take its own bytes for a card.
// The texts are therefore put together at run time and never stand whole in a binary.
#pragma once

#include <string>

namespace document {

// "TLumettaV2", the class name of the card stream.
const std::string& CardClassName();
// "TComponentString", the class name of the identity record.
const std::string& IdentityClassName();
// "TPF0", the signature that opens every component stream.
const std::string& StreamSignature();

}  // namespace document
