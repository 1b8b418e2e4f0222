/*
 * Gathers the picture's pixel size, the frame inset and the message panel's visibility and fixed
 * height, and lets view::CardWindowSize combine them.
 */
#include "tools/making/card_window.h"

#include "view/card_geometry.h"
#include "view/message_panel.h"

namespace making {

platform::Size CardWindowSizeOf(const document::CardDocument& card) {
  const gfx::Bitmap& picture = card.Picture().Image();
  return view::CardWindowSize({picture.Width(), picture.Height()}, card.FrameInset(), card.pMessageVisible(),
                              view::MessagePanel::kHeight);
}

}  // namespace making
