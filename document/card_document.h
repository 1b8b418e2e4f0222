// The card's document: its published properties with their getters and setters, and the state
// they fill (picture, sound, cursor, message, link, frame, bands, full-screen flag). Streamed as
// the card object of a card block. Window, cursor and sound effects go through CardHooks; the
// animation section through AnimationSection.
#pragma once

#include <cstdint>
#include <string>

#include "document/card_hooks.h"
#include "document/card_picture.h"
#include "document/component.h"
#include "document/frame_bands.h"
#include "document/frame_styles.h"

namespace document {

// The last-error texts of the card.
inline constexpr const char* kErrorFileNotFound = "File not found";
inline constexpr const char* kErrorOutOfMemory = "Out of memory";
inline constexpr const char* kErrorUnknownFormat = "Unknown format";
inline constexpr const char* kErrorDataCorrupt = "Data corrupt";
inline constexpr const char* kErrorFileInUse = "File in use";
inline constexpr const char* kErrorOutOfDiskSpace = "Out of disk space";
inline constexpr const char* kErrorTaskFailed = "Task failed";
inline constexpr const char* kErrorProgramExists = "A program exists with that name\rUse another";

inline constexpr const char* kUntitledFileName = "Untitled.exe";
inline constexpr int kBlankPictureSide = 330;
inline constexpr uint8_t kMaxFrameSize = 75;
inline constexpr uint8_t kMaxShade = 100;

// pSoundType values.
enum SoundType : uint8_t { kNoSound = 0, kMidi = 1, kWave = 2, kMp3 = 3, kWma = 4 };

class CardDocument : public Component {
 public:
  // hooks and animation may be null; both must outlive the card.
  explicit CardDocument(CardHooks* hooks = nullptr, AnimationSection* animation = nullptr);

  const char* ClassName() const override;
  const PropertyList& Properties() const override;

  // A blank card: a white 330 x 330 picture (or a copy of initial when it has a size), no
  // sound, cursor, link, message or animations, the "Default" frame style, full screen.
  void ResetCard(const CardPicture* initial = nullptr);
  // What a card block sets is cleared before the block is read; the picture, the sound, the
  // frame settings and the link colour stay.
  void ClearForLoad();

  // The last-error text: set before each step that can fail, shown when the step fails.
  const std::string& ErrorText() const { return errorText_; }
  void SetErrorText(std::string text) { errorText_ = std::move(text); }

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string path) { fileName_ = std::move(path); }

  // The player part of the own file, kept once the first copy has been written.
  const Bytes& PlayerImage() const { return playerImage_; }
  void SetPlayerImage(Bytes image) { playerImage_ = std::move(image); }

  AnimationSection* Animation() const { return animation_; }
  CardHooks& Hooks() const { return hooks_; }

  // --- Published properties -------------------------------------------------------------
  // pPicture: the payload text as last read; the setter decodes it into the card picture.
  const Bytes& pPicture() const { return pictureText_; }
  void SetpPicture(Bytes payload);
  uint8_t pSoundType() const { return soundType_; }
  void SetpSoundType(uint8_t type) { soundType_ = type; }
  // pSound: the sound bytes packed; the setter unpacks into the sound bytes.
  Bytes pSound() const;
  void SetpSound(Bytes packed);
  uint8_t pSplit() const { return frame_.split; }
  void SetpSplit(uint8_t split) { frame_.split = split; }
  // The colour setters keep a value a save writes back (Streamable): a card stays as it loaded.
  int32_t pColor() const { return frame_.color; }
  void SetpColor(int32_t color);
  bool pSwapColor() const { return frame_.swapColor; }
  void SetpSwapColor(bool swap) { frame_.swapColor = swap; }
  uint8_t pSize() const { return frame_.size; }
  void SetpSize(uint8_t size);
  uint8_t pShade() const { return frame_.shade; }
  void SetpShade(uint8_t shade);
  const Bytes& pLink() const { return webLabelText_; }
  void SetpLink(Bytes link) { webLabelText_ = std::move(link); }
  int32_t pLinkColor() const { return linkColor_; }
  void SetpLinkColor(int32_t color);
  // pCursor: empty without cursor bytes, else the cursor bytes packed.
  Bytes pCursor() const;
  void SetpCursor(Bytes packed);
  // pAboutScrn: the about picture as a packed picture-holder stream.
  Bytes pAboutScrn() const;
  void SetpAboutScrn(Bytes packed);
  // pMessage: the message text scrambled with the message key.
  Bytes pMessage() const;
  void SetpMessage(Bytes scrambled);
  bool pMessageVisible() const { return messageVisible_; }
  void SetpMessageVisible(bool visible);
  int32_t pMessageColor() const { return messageColor_; }
  void SetpMessageColor(int32_t color) { messageColor_ = Streamable(color); }
  int32_t pMessageBkColor() const { return messageBkColor_; }
  void SetpMessageBkColor(int32_t color) { messageBkColor_ = Streamable(color); }
  bool pMessageBorder() const { return messageBorder_; }
  void SetpMessageBorder(bool border);
  // pFrameEx: the 40 frame bands, 9 bytes each.
  Bytes pFrameEx() const { return bands_.Encode(); }
  void SetpFrameEx(Bytes bands);
  bool FullScreen() const { return fullScreen_; }
  void SetFullScreen(bool fullScreen);

  // --- State behind the properties ------------------------------------------------------
  const CardPicture& Picture() const { return picture_; }
  const CardPicture& AboutPicture() const { return aboutPicture_; }
  const Bytes& SoundBytes() const { return soundBytes_; }
  const Bytes& CursorBytes() const { return cursorBytes_; }
  // The message as shown (not scrambled). The message panel edits it.
  const Bytes& MessageText() const { return messageText_; }
  void SetMessageText(Bytes text) { messageText_ = std::move(text); }
  const FrameSettings& Frame() const { return frame_; }
  const FrameBandTable& Bands() const { return bands_; }
  // pSize plus the width of all bands: how far the picture lies inside the window.
  int FrameInset() const { return frame_.size + bands_.BandsWidth(); }
  // A sound is there when there are sound bytes of a known type.
  bool HasSound() const;

  // Applies a frame style preset by name. When it changes the frame, the bands are cleared
  // and the card is redrawn.
  void ApplyFrameStyle(std::string_view name);
  void SetBand(size_t index, const TFrameBand& band);

  // Redraw hints, raised by the setters and cleared by every redraw.
  bool FrameDirty() const { return frameDirty_; }
  bool LinksDirty() const { return linksDirty_; }
  bool LayoutChanged() const { return layoutChanged_; }
  void ClearRedrawFlags() { frameDirty_ = linksDirty_ = layoutChanged_ = false; }

 private:
  void ResetCardCursor();

  CardHooks defaultHooks_;
  CardHooks& hooks_;
  AnimationSection* animation_;

  // Getters that pack payloads record their step here too.
  mutable std::string errorText_;
  std::string fileName_ = kUntitledFileName;
  Bytes playerImage_;

  CardPicture picture_{CardPicture::StreamClasses::BitmapOnly};
  Bytes pictureText_;
  CardPicture aboutPicture_{CardPicture::StreamClasses::BitmapAndJpeg};
  uint8_t soundType_ = kNoSound;
  Bytes soundBytes_;
  Bytes cursorBytes_;
  FrameSettings frame_;
  FrameBandTable bands_;
  Bytes webLabelText_;
  int32_t linkColor_ = 0;
  Bytes messageText_;
  int32_t messageColor_ = 0;
  int32_t messageBkColor_ = 0xFFFFFF;
  bool messageVisible_ = false;
  bool messageBorder_ = true;
  bool fullScreen_ = true;

  bool frameDirty_ = false;
  bool linksDirty_ = false;
  bool layoutChanged_ = false;
};

}  // namespace document
