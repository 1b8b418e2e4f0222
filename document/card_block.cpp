#include "document/card_block.h"

#include "document/card_block_finder.h"
#include "document/component_stream.h"
#include "document/component_string.h"

namespace document {

const Bytes& IdentityText() {
  static const Bytes text = Bytes("\x09Lumetta v2\x07Merrowind Studios\x04");
  return text;
}

std::string_view PlayerPartOf(std::string_view file) {
  return file.substr(0, static_cast<size_t>(FindCardBlock(file, true)));
}

namespace {

// The player image in a buffer with room for the card block after it, so that the block's
// large payloads are not copied again and again while the buffer grows. Packed payloads are
// hardly ever larger than what they pack.
Bytes WithRoomForBlock(const CardDocument& card) {
  constexpr size_t kRoomForTheRest = 64 << 10;
  Bytes buffer;
  buffer.reserve(card.PlayerImage().size() + card.pPicture().size() + card.SoundBytes().size() +
                 card.CursorBytes().size() + card.AboutPicture().File().size() +
                 kRoomForTheRest);
  buffer = card.PlayerImage();
  return buffer;
}

}  // namespace

bool LoadFromStream(CardDocument& card, ByteStream& stream) {
  card.SetErrorText(kErrorUnknownFormat);
  try {
    int64_t offset = FindCardBlock(stream);
    if (offset < 0) return false;
    card.ClearForLoad();
    if (!stream.Seek(static_cast<uint64_t>(offset))) return false;
    card.SetErrorText(kErrorDataCorrupt);
    TComponentString identity;
    std::string readError;
    if (!ReadComponentStream(stream, identity, readError)) return false;
    // Payload setters store "Out of memory" as they go; a failure after one of them reports
    // that text.
    if (!ReadComponentStream(stream, card, readError)) return false;
    // A damaged or missing animation section keeps what was read of it; the card still loads.
    if (AnimationSection* animation = card.Animation()) {
      animation->LoadFromStream(stream, false);
    }
    card.Hooks().RedrawFull();
    card.Hooks().ShowCardWindow();
    card.Hooks().RestartSound();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool WriteCardBlock(CardDocument& card, MemoryStream& buffer) {
  card.SetErrorText(kErrorOutOfMemory);
  try {
    buffer.Seek(buffer.Size());
    TComponentString identity;
    identity.SetX(IdentityText());
    if (!WriteComponentStream(buffer, identity) || !WriteComponentStream(buffer, card)) {
      return false;
    }
    AnimationSection* animation = card.Animation();
    return !animation || animation->SaveToStream(buffer);
  } catch (const std::exception&) {
    return false;
  }
}

bool WriteCopy(CardDocument& card, Bytes& file) {
  card.SetErrorText(kErrorOutOfMemory);
  try {
    MemoryStream copy(WithRoomForBlock(card));
    if (!WriteCardBlock(card, copy)) return false;
    file = std::move(copy.Data());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace document
