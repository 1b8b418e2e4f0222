// The card's message panel: a multi-line text control in the card window, below the picture.
// The card document holds the message; the panel shows it and the viewer edits it there, so
// the text goes into the panel when a card is shown and comes back before the card is written.
#pragma once

#include <memory>

#include "document/card_document.h"
#include "platform/platform.h"

namespace view {

class MessagePanel {
 public:
  static constexpr int kHeight = 51;

  // Flat, bold, single border, empty, vertical scroll bar, 51 pixels high, hidden, editable.
  MessagePanel(platform::Platform& platform, platform::Window& cardForm);

  platform::TextPanel& Control() { return *panel_; }
  int Height() const { return panel_->Bounds().Height(); }

  // Text and colours from the card.
  void ShowMessage(const document::CardDocument& card);
  // The text as the viewer left it goes back into the card.
  void TakeMessage(document::CardDocument& card) const;

  void SetBorder(bool single) { panel_->SetBorder(single); }
  // Puts the panel inside the frame below the picture of a window with that client size and
  // shows it exactly when visible is set.
  void Place(platform::Size client, int inset, bool visible);

 private:
  std::unique_ptr<platform::TextPanel> panel_;
};

}  // namespace view
