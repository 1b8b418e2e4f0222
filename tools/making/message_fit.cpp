/*
 * Lays the card's message out in a real message panel on a headless desktop, at the size of the
 * card's window, and asks the panel's text control whether all of it shows.
 */
#include "tools/making/message_fit.h"

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_text_panel.h"
#include "tools/making/card_window.h"
#include "view/message_panel.h"

namespace making {

std::optional<bool> MessageShowsWhole(const document::CardDocument& card) {
  platform::headless::HeadlessPlatform desktop;
  std::unique_ptr<platform::Window> window = desktop.MakeWindow({});
  view::MessagePanel panel(desktop, *window);
  panel.ShowMessage(card);
  panel.SetBorder(card.pMessageBorder());
  panel.Place(CardWindowSizeOf(card), card.FrameInset(), true);
  // The cast relies on the control having been made by the headless desktop above.
  return static_cast<const platform::headless::HeadlessTextPanel&>(panel.Control()).ShowsAllText();
}

}  // namespace making
