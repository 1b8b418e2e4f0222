#include "tools/commands/card_reading.h"

#include "document/card_block.h"
#include "document/card_block_finder.h"
#include "document/card_file.h"
#include "document/component_stream.h"
#include "document/component_string.h"

namespace tools {

bool LoadCardFile(const std::string& path, LoadedCard& loaded, std::string& error) {
  loaded.card.ResetCard();
  if (!document::LoadFromFile(loaded.card, path)) {
    error = loaded.card.ErrorText();
    return false;
  }
  document::MemoryStream file;
  document::ReadWholeFile(path, file.Data());
  loaded.blockOffset = document::FindCardBlock(file);
  document::TComponentString identity;
  file.Seek(static_cast<uint64_t>(loaded.blockOffset));
  document::ReadComponentStream(file, identity, error);
  loaded.identity = identity.X();
  loaded.playerPart = file.Data().substr(0, static_cast<size_t>(loaded.blockOffset));
  return true;
}

}  // namespace tools
