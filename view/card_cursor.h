// The card cursor, slot 21 of the application's cursor table, which the card window and both
// labels show: the pointing hand, or the cursor file a card carries.
#pragma once

#include <string>

#include "document/byte_stream.h"
#include "platform/platform.h"

namespace view {

// The pointing hand goes back into the slot.
void ResetCardCursor(platform::Platform& platform);

// Loads the cursor file into the slot by way of the temporary file at tempPath, which is gone
// again afterwards. A file that does not load leaves the slot empty, which shows the arrow.
void LoadCardCursor(platform::Platform& platform, const std::string& tempPath,
                    const document::Bytes& cursorFile);

}  // namespace view
