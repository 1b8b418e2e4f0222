/*
 * Builds one card from its document, animation group, windows and sound player, and takes it apart
 * again. Sound plays from a file: StartSound writes the document's sound bytes under a temporary
 * name and opens the player on it, and StopSound closes the player and deletes the file. A step
 * that fails leaves its reason in the document's error text and returns false, and ShowError
 * displays that text. Destroy serves both the destructor and Exit and does its work once.
 */
#include "app/lumetta.h"

#include <exception>
#include <new>
#include <vector>

#include "about/splash.h"
#include "platform/card_files.h"
#include "platform/folders.h"
#include "platform/temp_files.h"
#include "view/card_cursor.h"
#include "view/error_box.h"

namespace app {
namespace {

// The about screen's text: Arial, white, bold, 7 points, 7 pixels in from the left and up from
// the bottom.
constexpr int kAboutTextOffset = 7;
constexpr int kAboutTextSize = 7;
constexpr gfx::Colour kAboutTextColour = 0xFFFFFF;

// The names are picked once and kept for the card's life, so that the later deletions find the
// files that were written.
TempFileNames MakeTempFileNames(platform::Platform& platform) {
  TempFileNames names;
  names.cursor = platform::TempFileName(platform, "CUR");
  names.wma = platform::TempFileName(platform, "WMA");
  names.mp3 = platform::TempFileName(platform, "MP3");
  names.wav = platform::TempFileName(platform, "WAV");
  names.midi = platform::TempFileName(platform, "MID");
  return names;
}

}  // namespace

// Members are built in the order the class declares them. animations_ must stay declared ahead of
// document_, which is handed its raw pointer.
TLumettaV2::TLumettaV2(platform::Platform& platform, const document::CardPicture* picture)
    : platform_(platform),
      tempNames_(MakeTempFileNames(platform)),
      animations_(std::make_unique<animation::TSAG>(platform)),
      document_(this, animations_.get()) {
  document_.ClearRedrawFlags();
  SetAnimationStopped(false);
  // Until here view_ is null, and after Destroy it is again; the window hooks below test it for
  // that reason.
  view_ = std::make_unique<view::CardView>(platform_, document_, *animations_, *this);
  if (about::tsplash* screen = about::AboutScreen()) {
    screen->SetTextFont("Arial", kAboutTextColour, kAboutTextOffset, kAboutTextOffset,
                        {.bold = true}, kAboutTextSize);
    screen->SetProductName(kProductName);
    screen->SetVersion(kProductVersion);
  }
  soundPlayer_ = std::make_unique<sound::TWaveMidi>(platform_.Media());
  // The reset waits until the windows and the sound player exist, so that any hook it calls finds
  // them.
  ResetCard(picture);
  SetAnimationStopped(true);
}

TLumettaV2::~TLumettaV2() { Destroy(); }

bool TLumettaV2::LoadOwnCard() {
  // A failed load returns before the window is touched; telling the user is left to the caller.
  if (!platform::LoadFromFile(platform_.Files(), document_, platform_.ExecutablePath())) return false;
  view_->ArmMenu();
  view_->CentreCardWindow();
  view_->NameCardWindow(platform::FileNamePart(platform_.ExecutablePath()));
  return true;
}

const std::string& TLumettaV2::SoundFileName(uint8_t soundType) const {
  switch (soundType) {
    case document::kMidi: return tempNames_.midi;
    case document::kWave: return tempNames_.wav;
    case document::kMp3: return tempNames_.mp3;
    default: return tempNames_.wma;
  }
}

// A card without sound counts as started. After a success the error text still holds the last text
// set on the way, so only the return value tells whether the start worked.
bool TLumettaV2::StartSound() {
  if (!HasSound()) return true;
  StopSound();
  try {
    // The text for the step ahead is set before the step, so that a failure only has to return
    // false. If Open throws, for instance, the text set just before it is the one shown.
    document_.SetErrorText(document::kErrorOutOfDiskSpace);
    const std::string& path = SoundFileName(document_.pSoundType());
    const document::Bytes& sound = document_.SoundBytes();
    if (!platform_.Files().WriteWholeFile(path, std::vector<uint8_t>(sound.begin(), sound.end()))) {
      return false;
    }
    soundPlayer_->SetFileName(path);
    soundPlayer_->SetDeviceType(sound::TMPDeviceTypes::dtAutoSelect);
    document_.SetErrorText(document::kErrorTaskFailed);
    soundPlayer_->Open();
  } catch (const std::bad_alloc&) {
    // A sound too large for the memory left is no full disk and no failed device.
    document_.SetErrorText(document::kErrorOutOfMemory);
    return false;
  } catch (const std::exception&) {
    return false;
  }
  try {
    soundPlayer_->Play();
  } catch (const std::exception&) {
    // LastError tells below.
  }
  animations_->Restart();
  if (soundPlayer_->LastError() == 0) return true;
  document_.SetErrorText(soundPlayer_->ErrorMessage());
  return false;
}

// Stop and Close are guarded apart, so that a throwing Stop still lets the player close and the
// files go. Deletion comes last because the player may hold the file until it is closed.
void TLumettaV2::StopSound() {
  if (!soundPlayer_) return;
  try {
    soundPlayer_->Stop();
  } catch (const std::exception&) {
    // Nothing was open.
  }
  try {
    soundPlayer_->Close();
  } catch (const std::exception&) {
  }
  DeleteSoundFiles();
}

bool TLumettaV2::IsPlaying() {
  try {
    return soundPlayer_ && soundPlayer_->Mode() == sound::kModePlaying;
  } catch (const std::exception&) {
    return false;
  }
}

void TLumettaV2::RestartSound() {
  // Asked before StopSound, after which the answer would be lost.
  const bool wasPlaying = IsPlaying();
  StopSound();
  if (wasPlaying) StartSound();
}

void TLumettaV2::DeleteSoundFiles() {
  platform::FileSystem& files = platform_.Files();
  // All four names are tried, since the document's sound type may have changed after the file was
  // written.
  for (const std::string* name : {&tempNames_.wma, &tempNames_.mp3, &tempNames_.wav, &tempNames_.midi}) {
    platform::ForceDeleteFile(files, *name);
  }
}

void TLumettaV2::DeleteTempFiles() {
  platform::ForceDeleteFile(platform_.Files(), tempNames_.cursor);
  DeleteSoundFiles();
}

void TLumettaV2::ShowError() {
  view::ShowErrorBox(platform_, document_.ErrorText());
}

void TLumettaV2::ShowAbout() {
  about::tsplash* screen = about::AboutScreen();
  if (!screen) return;
  // The about screen shows the card's picture only while it is open.
  screen->SetPicture(&document_.AboutPicture().Image());
  screen->ShowAbout();
  screen->SetPicture(nullptr);
}

void TLumettaV2::Exit() {
  Destroy();
  platform_.EndProgram(kExitStatus);
}

void TLumettaV2::Destroy() {
  if (destroyed_) return;
  // Set before the work, so that a second call, such as the destructor's after Exit, returns at
  // once.
  destroyed_ = true;
  try {
    view_->TakeOutOfParents();
    StopSound();
    animations_->SetCanvas(nullptr);
    animations_->SetOnChange({});
    // The view was given a reference to this group, so its destructor, which runs next, must not
    // use it.
    animations_.reset();
    view_.reset();
    soundPlayer_.reset();
    DeleteTempFiles();
  } catch (...) {
    // The program ends next; nothing to tell.
  }
}

void TLumettaV2::LoadCardCursor(const document::Bytes& cursorFile) {
  view::LoadCardCursor(platform_, tempNames_.cursor, cursorFile);
}

void TLumettaV2::ResetCardCursor() { view::ResetCardCursor(platform_); }

void TLumettaV2::ShowCardWindow() {
  if (view_) view_->ShowCardWindow(view_->CardForm().Visible());
}

void TLumettaV2::CentreCardWindow() {
  if (view_) view_->CentreCardWindow();
}

void TLumettaV2::RedrawFull() {
  if (view_) view_->Redraw(true);
}

}  // namespace app
