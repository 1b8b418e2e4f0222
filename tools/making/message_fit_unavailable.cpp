// Measuring the message in its panel needs the headless desktop, which the Windows build of
// the tool lacks.
#include "tools/making/message_fit.h"

namespace making {

std::optional<bool> MessageShowsWhole(const document::CardDocument&) { return std::nullopt; }

}  // namespace making
