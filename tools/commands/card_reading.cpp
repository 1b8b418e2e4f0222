/*
 * Reads a card file once and takes everything from those bytes: the card itself, the offset of its
 * block, the identity record at that offset and the player part before it. The steps run in this
 * order because each later one uses the bytes or the offset found earlier.
 */
#include "tools/commands/card_reading.h"

#include "document/card_block.h"
#include "document/card_block_finder.h"
#include "document/component_stream.h"
#include "document/component_string.h"
#include "platform/card_files.h"

namespace tools {

bool LoadCardFile(const std::string& path, LoadedCard& loaded, std::string& error) {
  loaded.card.ResetCard();
  switch (platform::ReadWholeFile(platform::DiskFiles(), path, loaded.file)) {
    case platform::FileReadResult::Read:
      break;
    case platform::FileReadResult::NotFound:
      error = document::kErrorFileNotFound;
      return false;
    case platform::FileReadResult::Failed:
      error = document::kErrorFileInUse;
      return false;
  }
  document::MemoryStream file = document::MemoryStream::Over(loaded.file);
  if (!document::LoadFromStream(loaded.card, file)) {
    error = loaded.card.ErrorText();
    return false;
  }
  loaded.card.SetFileName(path);
  // Loading has moved the read position, and the block is searched from the start.
  file.Seek(0);
  loaded.blockOffset = document::FindCardBlock(file);
  document::TComponentString identity;
  file.Seek(static_cast<uint64_t>(loaded.blockOffset));
  document::ReadComponentStream(file, identity, error);
  loaded.identity = identity.X();
  // An offset of 0 gives an empty part.
  loaded.playerPart = loaded.file.substr(0, static_cast<size_t>(loaded.blockOffset));
  return true;
}

}  // namespace tools
