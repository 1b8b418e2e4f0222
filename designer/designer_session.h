// The card in the designer's hands: its source (manifest and media files), the card made from
// it after each change with what `check` says about it, and the three things it saves. Knows
// no browser: the WebAssembly calls in designer_calls.cpp hand bytes in and results out.
#pragma once

#include <string>
#include <vector>

#include "designer/manifest_edits.h"
#include "platform/geometry.h"
#include "tools/making/card_checks.h"
#include "tools/making/card_maker.h"

namespace designer {

// A sprite's box on the card window, for placing it by dragging.
struct SpriteBox {
  int32_t effect = 0;  // index into the manifest's effects
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// The card made from the source, for the preview and the findings beside it.
struct Preview {
  std::string block;                         // the bare card block
  std::vector<std::string> notes;            // what make says beside the card
  std::vector<making::CardFinding> findings;  // what check says
  platform::Size window;
  bool fits = true;                          // the window fits the target screen
  int32_t pictureInset = 0;                  // where the picture starts in the window
  making::PictureFit fit;                    // the picture's size in the source and in the card
  std::vector<SpriteBox> sprites;
  std::string settings;                      // the made card's every setting, as a manifest
};

class DesignerSession {
 public:
  // What saving for Windows puts before the card: the player, as the page carries it.
  void SetPlayer(std::string player) { player_ = std::move(player); }
  // The card page's shell, from which "Save as web page" and the preview are written.
  void SetPageShell(std::string shell);

  making::CardSource& Source() { return source_; }
  platform::Size& Screen() { return screen_; }

  // The example card of `vellumio-card new`.
  void StartFromExample();
  // Takes a card file, a bare block or a card page; false with the loader's error text.
  bool Open(std::string_view file, std::string& error);

  // Makes the card from the manifest and the files at hand; false with make's error, and the
  // source as it was.
  bool Make(const std::string& manifest, Preview& preview, std::string& error);
  // The card made last, which edits of its manifest start from.
  const ShownCard& Shown() const { return shown_; }

  // The card page of a card file, as `vellumio-card web` writes it.
  bool PageOf(const std::string& cardName, const std::string& card, std::string& page, std::string& error) const;
  // The page each preview runs in: the card page without its engine and card, which the
  // designer hands in (the engine compiled once, the card after each change).
  bool PreviewPage(std::string& page, std::string& error) const;
  bool SaveForWindows(std::string& file, std::string& error) const;
  bool SaveSource(std::string& zip, std::string& error) const;

 private:
  // Makes the card for the screen in hand, with the media packed before.
  bool MakeWith(making::MakeOptions options, making::MadeCard& made, std::string& error) const;

  making::CardSource source_;
  platform::Size screen_{1280, 720};
  std::string player_;
  std::string shell_;
  std::string previewShell_;
  ShownCard shown_;
  // Making keeps it: the photo, sound and strips are packed once, not after every change.
  mutable making::PackedMedia packed_;
};

}  // namespace designer
