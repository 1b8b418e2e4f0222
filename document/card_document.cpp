#include "document/card_document.h"

#include <algorithm>
#include <string_view>

#include "document/card_signature.h"
#include "document/component_stream.h"
#include "document/pic_holder.h"
#include "document/scrambler.h"
#include "document/zip_handler.h"

namespace document {
namespace {

// Where a JPEG file starts relative to its "JFIF" header: after the start-of-image marker and
// the APP0 marker and length.
constexpr size_t kJfifOffsetInJpeg = 6;
// Only the start of the unpacked data is searched, so the same four letters further on, among a
// bitmap's pixels say, do not make it a JPEG.
constexpr size_t kJfifSearchLength = 200;

// Payloads are packed and unpacked whole, without scratch copies: a card's sound alone may be
// tens of megabytes. "Out of memory" stays in the error text, as after every payload step.
Bytes Packed(std::string_view data, std::string& errorText) {
  errorText = kErrorOutOfMemory;
  return PackPayload(data);
}

// Reads packed in place through a stream over the caller's string, hence the non-const reference;
// the string has to live until UnpackPayload returns.
Bytes Unpacked(Bytes& packed, std::string& errorText) {
  errorText = kErrorOutOfMemory;
  MemoryStream source = MemoryStream::Over(packed);
  return UnpackPayload(source);
}

// The JPEG file inside unpacked picture data, from its start-of-image marker to its
// end-of-image marker: what follows (the end of a picture holder) is not part of it.
Bytes JpegFile(Bytes data, size_t start) {
  data.erase(0, start);
  // The search runs from the back because an embedded thumbnail can carry an end marker of its
  // own. A last marker at offset 1000 leaves 1002 bytes; without a marker the data stays uncut.
  size_t endOfImage = data.rfind("\xFF\xD9");
  if (endOfImage != Bytes::npos) data.resize(endOfImage + 2);
  return data;
}

// Runs a setter or getter body; an error inside it ends it quietly, so that the stream goes on
// with the next property.
template <class Body>
void Guarded(Body body) {
  // Members changed before the throw keep their new values, so the order of steps inside a body
  // decides what a failure leaves behind.
  try {
    body();
  } catch (const std::exception&) {
  }
}

}  // namespace

CardDocument::CardDocument(CardHooks* hooks, AnimationSection* animation)
    : hooks_(hooks ? *hooks : defaultHooks_), animation_(animation) {}

const char* CardDocument::ClassName() const { return CardClassName().c_str(); }

const PropertyList& CardDocument::Properties() const {
  using C = CardDocument;
  // Built once and shared by all cards: the entries hold member pointers, not a card's values.
  static const PropertyList list(Component::Properties(), {
      TextProperty<C>("pPicture", &C::pPicture, &C::SetpPicture),
      ByteProperty<C>("pSoundType", &C::pSoundType, &C::SetpSoundType),
      TextProperty<C>("pSound", &C::pSound, &C::SetpSound),
      ByteProperty<C>("pSplit", &C::pSplit, &C::SetpSplit),
      IntegerProperty<C>("pColor", &C::pColor, &C::SetpColor),
      BooleanProperty<C>("pSwapColor", &C::pSwapColor, &C::SetpSwapColor),
      ByteProperty<C>("pSize", &C::pSize, &C::SetpSize),
      ByteProperty<C>("pShade", &C::pShade, &C::SetpShade),
      TextProperty<C>("pLink", &C::pLink, &C::SetpLink),
      IntegerProperty<C>("pLinkColor", &C::pLinkColor, &C::SetpLinkColor),
      TextProperty<C>("pCursor", &C::pCursor, &C::SetpCursor),
      TextProperty<C>("pAboutScrn", &C::pAboutScrn, &C::SetpAboutScrn),
      TextProperty<C>("pMessage", &C::pMessage, &C::SetpMessage),
      BooleanProperty<C>("pMessageVisible", &C::pMessageVisible, &C::SetpMessageVisible),
      IntegerProperty<C>("pMessageColor", &C::pMessageColor, &C::SetpMessageColor),
      IntegerProperty<C>("pMessageBkColor", &C::pMessageBkColor, &C::SetpMessageBkColor),
      BooleanProperty<C>("pMessageBorder", &C::pMessageBorder, &C::SetpMessageBorder),
      TextProperty<C>("pFrameEx", &C::pFrameEx, &C::SetpFrameEx),
      BooleanProperty<C>("FullScreen", &C::FullScreen, &C::SetFullScreen),
  });
  return list;
}

// A null initial gives the blank picture, while an initial that is empty leaves the present
// picture and its payload text alone. The payload text is dropped whenever the picture is
// replaced, since it would describe the old one.
void CardDocument::ResetCard(const CardPicture* initial) {
  Guarded([&] {
    if (!initial) {
      picture_.SetBlank(kBlankPictureSide, kBlankPictureSide);
      pictureText_.clear();
    } else if (!initial->Empty()) {
      picture_.CopyFrom(*initial);
      pictureText_.clear();
    }
    fileName_ = kUntitledFileName;
    webLabelText_.clear();
    linkColor_ = 0;
    hooks_.StopSound();
    soundType_ = kNoSound;
    soundBytes_.clear();
    ApplyFrameStyle("Default");
    ResetCardCursor();
    if (animation_) animation_->Reset();
    // Needed even after ApplyFrameStyle, which clears the bands only when the style changes the
    // frame.
    bands_.ClearFrameBands();
    messageText_.clear();
    messageColor_ = 0;
    messageBkColor_ = 0xFFFFFF;
    messageVisible_ = true;
    messageBorder_ = false;
    fullScreen_ = true;
    hooks_.RedrawFull();
    hooks_.CentreCardWindow();
    hooks_.ShowCardWindow();
  });
}

// The message flags here are the opposite of ResetCard's: hidden and with a border, as in a newly
// constructed card. Members are assigned directly, not through setters, so no redraw flag is
// raised and no window is shown halfway.
void CardDocument::ClearForLoad() {
  ResetCardCursor();
  webLabelText_.clear();
  if (animation_) animation_->Reset();
  messageVisible_ = false;
  messageBorder_ = true;
  messageText_.clear();
  messageColor_ = 0;
  messageBkColor_ = 0xFFFFFF;
  bands_.ClearFrameBands();
  fullScreen_ = true;
}

void CardDocument::ResetCardCursor() {
  hooks_.ResetCardCursor();
  cursorBytes_.clear();
}

// The payload is stored before it is decoded, so pPicture returns it even when decoding fails.
// JPEG data is cut out of its wrapping and loaded directly; anything else is read as a picture
// holder that fills picture_.
void CardDocument::SetpPicture(Bytes payload) {
  Guarded([&] {
    pictureText_ = std::move(payload);
    Bytes data = Unpacked(pictureText_, errorText_);
    size_t jfif = std::string_view(data).substr(0, kJfifSearchLength).find("JFIF");
    // With "JFIF" at offset 26 the file starts at 26 - 6 = 20, and the 20 bytes ahead of it are
    // dropped.
    if (jfif != std::string_view::npos && jfif > kJfifOffsetInJpeg) {
      picture_.LoadJpeg(JpegFile(std::move(data), jfif - kJfifOffsetInJpeg));
    } else {
      MemoryStream stream(std::move(data));
      TPic holder(&picture_);
      std::string ignored;
      ReadComponentStream(stream, holder, ignored);
    }
  });
}

Bytes CardDocument::pSound() const {
  Bytes packed;
  Guarded([&] { packed = Packed(soundBytes_, errorText_); });
  return packed;
}

void CardDocument::SetpSound(Bytes packed) {
  Guarded([&] {
    // Bytes that do not unpack stay as they are; starting the sound then fails.
    try {
      // Unpacked takes its argument by reference, so after a throw the string is still here for
      // the fallback to move.
      soundBytes_ = Unpacked(packed, errorText_);
    } catch (const std::exception&) {
      soundBytes_ = std::move(packed);
    }
  });
}

void CardDocument::SetpColor(int32_t color) {
  color = Streamable(color);
  if (color == frame_.color) return;
  frame_.color = color;
  frameDirty_ = true;
}

void CardDocument::SetpSize(uint8_t size) {
  // Clamped before the comparison: 200 becomes 75, and a frame already at 75 then counts as
  // unchanged.
  size = std::min(size, kMaxFrameSize);
  if (size == frame_.size) return;
  frame_.size = size;
  layoutChanged_ = true;
}

void CardDocument::SetpShade(uint8_t shade) { frame_.shade = std::min(shade, kMaxShade); }

void CardDocument::SetpLinkColor(int32_t color) {
  color = Streamable(color);
  if (color == linkColor_) return;
  linkColor_ = color;
  linksDirty_ = true;
}

// No cursor is written as an empty payload, which SetpCursor reads back as a reset.
Bytes CardDocument::pCursor() const {
  Bytes packed;
  if (!cursorBytes_.empty()) Guarded([&] { packed = Packed(cursorBytes_, errorText_); });
  return packed;
}

void CardDocument::SetpCursor(Bytes packed) {
  Guarded([&] {
    if (packed.empty()) {
      ResetCardCursor();
      return;
    }
    // Bytes that do not unpack stay as they are; loading the cursor then fails.
    try {
      cursorBytes_ = Unpacked(packed, errorText_);
    } catch (const std::exception&) {
      cursorBytes_ = std::move(packed);
    }
    // Reached with unpacked and with raw bytes alike; only the empty payload returns earlier.
    hooks_.LoadCardCursor(cursorBytes_);
  });
}

Bytes CardDocument::pAboutScrn() const {
  Bytes packed;
  Guarded([&] {
    MemoryStream stream;
    // The holder takes a non-const pointer because the same type also fills the picture in
    // SetpAboutScrn.
    TPic holder(const_cast<CardPicture*>(&aboutPicture_));
    if (WriteComponentStream(stream, holder)) packed = Packed(stream.Data(), errorText_);
  });
  return packed;
}

void CardDocument::SetpAboutScrn(Bytes packed) {
  Guarded([&] {
    MemoryStream stream(Unpacked(packed, errorText_));
    TPic holder(&aboutPicture_);
    std::string ignored;
    ReadComponentStream(stream, holder, ignored);
  });
}

// Adds the key that SetpMessage subtracts, so the two must change together or stored messages
// become unreadable.
Bytes CardDocument::pMessage() const {
  return Scramble(messageText_, kMessageScrambleKey, ScrambleMode::Add);
}

void CardDocument::SetpMessage(Bytes scrambled) {
  Guarded([&] { messageText_ = Scramble(scrambled, kMessageScrambleKey, ScrambleMode::Subtract); });
}

void CardDocument::SetpMessageVisible(bool visible) {
  if (visible == messageVisible_) return;
  messageVisible_ = visible;
  layoutChanged_ = true;
}

void CardDocument::SetpMessageBorder(bool border) {
  if (border == messageBorder_) return;
  messageBorder_ = border;
  layoutChanged_ = true;
}

// Band widths count towards FrameInset, so new bands move the picture and need a new layout.
void CardDocument::SetpFrameEx(Bytes bands) {
  bands_.Decode(bands);
  layoutChanged_ = true;
}

void CardDocument::SetFullScreen(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  fullScreen_ = fullScreen;
  hooks_.ShowCardWindow();
}

bool CardDocument::HasSound() const {
  // The range test relies on the known sound types being consecutive, 1 to 4; bytes with type 0 or
  // 5 do not count as a sound.
  return !soundBytes_.empty() && soundType_ >= kMidi && soundType_ <= kWma;
}

void CardDocument::ApplyFrameStyle(std::string_view name) {
  // The qualifier selects the namespace's function, which the member of the same name would
  // otherwise hide. When it returns false, the bands stay and nothing is redrawn.
  if (!document::ApplyFrameStyle(name, frame_)) return;
  bands_.ClearFrameBands();
  hooks_.RedrawFull();
}

void CardDocument::SetBand(size_t index, const TFrameBand& band) {
  if (index >= FrameBandTable::kCount) return;
  bands_.SetBand(index, band);
  layoutChanged_ = true;
}

}  // namespace document
