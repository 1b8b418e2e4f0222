// Card files come from strangers: loading any bytes as a card must fail cleanly or give a card
// whose written block loads again and writes the same block.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "animation/group.h"
#include "document/card_block.h"
#include "document/card_block_finder.h"
#include "document/card_document.h"
#include "platform/headless/headless_platform.h"

namespace {

using document::Bytes;
using document::CardDocument;
using document::MemoryStream;

// The animation sections go into two groups kept for the whole run: each group's frame clock
// is a thread, too costly to start for every input. Each input finds them as a new card
// would, so that what one input left (a name, a tag) never shapes the next one's outcome.
animation::TSAG& Animations(int which) {
  static platform::headless::HeadlessPlatform desktop;
  static animation::TSAG first(desktop);
  static animation::TSAG second(desktop);
  animation::TSAG& group = which == 0 ? first : second;
  group.Reset();
  group.SetName({});
  group.SetTag(0);
  return group;
}

Bytes WrittenBlock(CardDocument& card) {
  MemoryStream block;
  if (!document::WriteCardBlock(card, block)) std::abort();
  return block.Data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream file{Bytes(reinterpret_cast<const char*>(data), size)};
  CardDocument card(nullptr, &Animations(0));
  if (!document::LoadFromStream(card, file)) return 0;

  Bytes first = WrittenBlock(card);
  // A card's texts and names may hold bytes that look like the start of a later block; the
  // file format finds the last block, so such a card cannot be read back from its own block.
  if (document::FindCardBlock(first) != 0) return 0;
  MemoryStream again{Bytes(first)};
  CardDocument reread(nullptr, &Animations(1));
  if (!document::LoadFromStream(reread, again)) std::abort();
  if (WrittenBlock(reread) != first) std::abort();
  return 0;
}
