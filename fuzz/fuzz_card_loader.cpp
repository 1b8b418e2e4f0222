// Card files come from strangers: loading any bytes as a card must fail cleanly or give a card
// whose written block loads again and writes the same block.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/card_block.h"
#include "document/card_document.h"

namespace {

using document::Bytes;
using document::CardDocument;
using document::MemoryStream;

Bytes WrittenBlock(CardDocument& card) {
  MemoryStream block;
  if (!document::WriteCardBlock(card, block)) std::abort();
  return block.Data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream file{Bytes(reinterpret_cast<const char*>(data), size)};
  CardDocument card;
  if (!document::LoadFromStream(card, file)) return 0;

  Bytes first = WrittenBlock(card);
  MemoryStream again{Bytes(first)};
  CardDocument reread;
  if (!document::LoadFromStream(reread, again)) std::abort();
  if (WrittenBlock(reread) != first) std::abort();
  return 0;
}
