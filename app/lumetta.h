// TLumettaV2: the card object. It holds the card document (every published property and the
// state behind it), the animation group, the card's windows with their buffers, labels and
// menu, the sound player and the temporary file names, and ties them together: the document's
// setters reach the windows through the CardHooks it implements, and the windows' commands
// reach the sound and the program's end through the CardActions it implements.
#pragma once

#include <memory>
#include <string>

#include "animation/group.h"
#include "app/version.h"
#include "document/card_document.h"
#include "document/card_hooks.h"
#include "platform/platform.h"
#include "sound/wave_midi.h"
#include "view/card_actions.h"
#include "view/card_view.h"

namespace app {

inline constexpr const char* kProductName = "Vellumio";
inline constexpr const char* kProductVersion = VELLUMIO_VERSION_TEXT;

// Exit status of a program ended by the Exit command, and after a card that did not load.
inline constexpr int kExitStatus = 0;
inline constexpr int kLoadFailedStatus = 1;

// The temporary files the card writes: its cursor while it loads, its sound while it plays.
struct TempFileNames {
  std::string cursor, wma, mp3, wav, midi;
};

class TLumettaV2 final : public document::CardHooks, public view::CardActions {
 public:
  // Builds everything the card owns and resets it to a blank card (a white 330 × 330 picture,
  // or a copy of picture); the card block is not read yet and nothing is shown. The animations
  // stay stopped until SetAnimationStopped(false).
  explicit TLumettaV2(platform::Platform& platform, const document::CardPicture* picture = nullptr);
  ~TLumettaV2() override;
  TLumettaV2(const TLumettaV2&) = delete;
  TLumettaV2& operator=(const TLumettaV2&) = delete;

  // Reads the card block from the program's own file, then arms the menu, centres the window
  // and gives it its title. False with ErrorText saying why.
  bool LoadOwnCard();

  document::CardDocument& Document() { return document_; }
  view::CardView& View() { return *view_; }
  animation::TSAG& Animations() { return *animations_; }
  sound::TWaveMidi& SoundPlayer() { return *soundPlayer_; }
  const TempFileNames& TempNames() const { return tempNames_; }
  const std::string& ErrorText() const { return document_.ErrorText(); }

  void ResetCard(const document::CardPicture* picture = nullptr) { document_.ResetCard(picture); }
  void SetAnimationStopped(bool stopped) { animations_->SetStopped(stopped); }
  void ShowCardWindow(bool visible) { view_->ShowCardWindow(visible); }
  void SetFullScreen(bool fullScreen) { document_.SetFullScreen(fullScreen); }

  // CardActions.
  bool StartSound() override;
  void StopSound() override;
  bool IsPlaying() override;
  bool HasSound() override { return document_.HasSound(); }
  void ShowError() override;
  void ShowAbout() override;
  // Destroy, then the program ends at once.
  void Exit() override;

  // Stops the sound, lets go of the animations, the windows and the media, and deletes the
  // temporary files. Nothing of the card is usable afterwards.
  void Destroy();
  void DeleteSoundFiles();
  void DeleteTempFiles();

  // CardHooks (StopSound above serves both).
  void LoadCardCursor(const document::Bytes& cursorFile) override;
  void ResetCardCursor() override;
  void ShowCardWindow() override;
  void CentreCardWindow() override;
  void RedrawFull() override;
  void RestartSound() override;

 private:
  const std::string& SoundFileName(uint8_t soundType) const;

  platform::Platform& platform_;
  TempFileNames tempNames_;
  std::unique_ptr<animation::TSAG> animations_;
  document::CardDocument document_;
  std::unique_ptr<view::CardView> view_;
  std::unique_ptr<sound::TWaveMidi> soundPlayer_;
  bool destroyed_ = false;
};

}  // namespace app
