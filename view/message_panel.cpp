#include "view/message_panel.h"

#include "view/card_geometry.h"

namespace view {

MessagePanel::MessagePanel(platform::Platform& platform, platform::Window& cardForm)
    : panel_(platform.MakeTextPanel(cardForm)) {
  panel_->SetBold(true);
  panel_->SetBorder(true);
  panel_->SetText({});
  panel_->SetVerticalScrollBar(true);
  panel_->SetBounds({0, 0, 0, kHeight});
  panel_->SetVisible(false);
  panel_->SetReadOnly(false);
}

void MessagePanel::ShowMessage(const document::CardDocument& card) {
  if (panel_->Text() != card.MessageText()) panel_->SetText(card.MessageText());
  const auto textColour = static_cast<gfx::Colour>(card.pMessageColor());
  if (panel_->TextColour() != textColour) panel_->SetTextColour(textColour);
  const auto background = static_cast<gfx::Colour>(card.pMessageBkColor());
  if (panel_->BackgroundColour() != background) panel_->SetBackgroundColour(background);
}

void MessagePanel::TakeMessage(document::CardDocument& card) const { card.SetMessageText(panel_->Text()); }

void MessagePanel::Place(platform::Size client, int inset, bool visible) {
  panel_->SetBounds(MessagePanelBounds(client, inset, Height()));
  panel_->SetVisible(visible);
}

}  // namespace view
