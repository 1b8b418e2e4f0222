// Finds the card block at the end of a card file by a backward scan: the last card class name,
// the stream signature before it, the identity record's class name before that and the
// identity record's signature before that. The player part ahead of a block is never reached.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/byte_stream.h"

namespace document {

// Streams other than memory are read backwards in windows of this size.
inline constexpr uint64_t kCardBlockScanWindow = 4 << 20;

// The 0-based offset of the card block's first byte in data; -1 when there is none, or
// data.size() when endIfNone is set.
int64_t FindCardBlock(std::string_view data, bool endIfNone = false);

// The same over a whole stream. The stream's position afterwards is unspecified; a stream
// that cannot be read counts as one without a block.
int64_t FindCardBlock(ByteStream& stream, bool endIfNone = false);

}  // namespace document
