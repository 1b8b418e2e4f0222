// Runs a card tool command in process and keeps what it printed, and reads and writes the files
// the tool tests hand it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/commands/commands.h"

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

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tools
