/*
 * Holds the error line with its exit status 1 and the help test that the commands share.
 */
#include "tools/commands/commands.h"

namespace tools {

int Failure(std::ostream& err, const std::string& message) {
  err << "vellumio-card: " << message << "\n";
  return 1;
}

bool WantsHelp(const Arguments& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

}  // namespace tools
