// What needs the headless desktop, on a build without it (the Windows build of the tool):
// render, and measuring the message in its panel.
#include "tools/commands.h"
#include "tools/message_fit.h"

namespace tools {

int RunRender(const Arguments&, std::ostream&, std::ostream& err) {
  return Failure(err, "render is not part of this build: it needs the headless desktop");
}

std::optional<bool> MessageShowsWhole(const document::CardDocument&) { return std::nullopt; }

}  // namespace tools
