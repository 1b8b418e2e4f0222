// Writing a copy of the running card into a folder, under a name the viewer picks.
#pragma once

#include <functional>
#include <string>

#include "document/card_document.h"
#include "platform/platform.h"

namespace view {

inline constexpr const char* kCardFilterName = "Vellumios";

// Shows the Save As dialog in folder, proposing the program's own file name, and writes the
// copy when the viewer confirms. An existing file is replaced only when it is itself a card.
// The player part is read from the program's own file once and kept in the card. Failures
// leave their text in the card's last-error text and call showError.
void SaveCopyAs(platform::Platform& platform, document::CardDocument& card, platform::Window* owner,
                const std::string& folder, const std::function<void()>& showError);

}  // namespace view
