// Runs a card tool command in process and keeps what it printed, for the tool tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/commands.h"

namespace tools {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome RunCommand(int (*command)(const Arguments&, std::ostream&, std::ostream&),
                          const Arguments& arguments) {
  std::ostringstream out, err;
  int status = command(arguments, out, err);
  return {status, out.str(), err.str()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tools
