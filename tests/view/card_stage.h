// A card on the headless desktop with everything but the card object itself: the document, the
// animation group and the view, the document's hooks doing what the card object does with
// them, and card actions that only record what was asked of them.
#pragma once

#include <string>
#include <vector>

#include "animation/group.h"
#include "document/card_document.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_writer.h"
#include "platform/headless/headless_platform.h"
#include "view/card_view.h"

namespace view::stage {

class RecordingActions : public CardActions {
 public:
  explicit RecordingActions(platform::headless::HeadlessPlatform& desktop) : desktop_(desktop) {}

  bool StartSound() override {
    Record("StartSound");
    return startSucceeds;
  }
  void StopSound() override { Record("StopSound"); }
  bool IsPlaying() override { return playing; }
  bool HasSound() override { return hasSound; }
  void ShowError() override { Record("ShowError"); }
  void ShowAbout() override { Record("ShowAbout"); }
  void Exit() override { Record("Exit"); }

  bool startSucceeds = true;
  bool playing = false;
  bool hasSound = false;
  std::vector<std::string> calls;
  // The application-wide cursor while each call ran.
  std::vector<platform::ScreenCursor> cursors;

 private:
  void Record(const char* call) {
    calls.push_back(call);
    cursors.push_back(desktop_.CurrentScreenCursor());
  }

  platform::headless::HeadlessPlatform& desktop_;
};

class ViewHooks : public document::CardHooks {
 public:
  void ShowCardWindow() override { view->ShowCardWindow(view->CardForm().Visible()); }
  void CentreCardWindow() override { view->CentreCardWindow(); }
  void RedrawFull() override { view->Redraw(true); }

  CardView* view = nullptr;
};

// A picture of one colour (0x00RRGGBB pixel value).
inline document::CardPicture PlainPicture(int width, int height, gfx::Pixel fill) {
  gfx::Bitmap bitmap(width, height, fill);
  std::string file, error;
  gfx::WriteBmp(bitmap, file, error);
  document::CardPicture picture(document::CardPicture::StreamClasses::BitmapOnly);
  picture.LoadBitmap(file);
  return picture;
}

class CardStage {
 public:
  // A blank card (the "Default" frame, a white 330 × 330 picture), not shown.
  CardStage() {
    hooks.view = &view;
    card.ResetCard();
  }
  ~CardStage() {
    group.SetOnChange({});
    group.SetCanvas(nullptr);
  }

  platform::headless::HeadlessWindow& Window() {
    return static_cast<platform::headless::HeadlessWindow&>(view.CardForm());
  }
  platform::headless::HeadlessWindow& Backdrop() {
    return static_cast<platform::headless::HeadlessWindow&>(view.BackdropForm());
  }
  // The window as the screen shows it, message panel included.
  gfx::Bitmap Screen() { return Window().Snapshot(); }

  platform::headless::HeadlessPlatform desktop;
  animation::TSAG group{desktop};
  ViewHooks hooks;
  document::CardDocument card{&hooks, &group};
  RecordingActions actions{desktop};
  CardView view{desktop, card, group, actions};
};

}  // namespace view::stage
