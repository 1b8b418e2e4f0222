// The Authenticode signature of a Windows program file. A card copy is the player followed by a
// card block; a signature of the player cannot cover the block, so a copy that kept it would
// show as tampered with. Copies are made plainly unsigned instead.
#pragma once

#include "document/byte_stream.h"

namespace document {

// Clears the security directory entry and the checksum of a PE image and cuts the certificate
// table off when it ends the image. Returns whether the image had a signature entry. Bytes that
// are not a PE image, or whose headers do not fit in them, stay as they are.
bool RemoveSignature(Bytes& image);

}  // namespace document
