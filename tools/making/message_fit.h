// Whether a card's message shows whole in the panel below the picture, measured with the
// panel the player uses and the fonts of the headless desktop.
#pragma once

#include <optional>

#include "document/card_document.h"

namespace making {

// Nothing when this build cannot measure text.
std::optional<bool> MessageShowsWhole(const document::CardDocument& card);

}  // namespace making
