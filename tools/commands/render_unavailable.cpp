// render on a build without the headless desktop (the Windows build of the tool).
#include "tools/commands/commands.h"

namespace tools {

int RunRender(const Arguments&, std::ostream&, std::ostream& err) {
  return Failure(err, "render is not part of this build: it needs the headless desktop");
}

}  // namespace tools
