// One command's command line: each command declares its flags, its options with a value and
// its positionals, and one parser reads them, says what is wrong in the same words for every
// command, and answers --help.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/commands/commands.h"

namespace tools {

class CommandLine {
 public:
  // Takes a value and says whether it fits.
  using Take = std::function<bool(const std::string& value)>;

  // missing is the error when a positional or a required option is not given, such as
  // "make needs a manifest and -o OUT".
  explicit CommandLine(std::string missing) : missing_(std::move(missing)) {}

  void Flag(const std::string& name, bool& set);
  // An option followed by its value; needs ends "NAME needs ..." when the value is missing or
  // does not fit ("a file name", "a size such as 1280x720").
  void Option(const std::string& name, const std::string& needs, std::string& value, bool required = false);
  void Option(const std::string& name, const std::string& needs, Take take);
  // The words that are not options, in order; each must be given.
  void Positional(std::string& value);

  // The exit status when the command ends here: 0 after printing usage for --help or -h
  // (anywhere on the line), 1 after printing what is wrong followed by usage. Nothing when the
  // command runs with what was read.
  std::optional<int> Read(const Arguments& arguments, const std::string& usage, std::ostream& out,
                          std::ostream& err) const;

 private:
  struct Declared {
    std::string name;
    std::string needs;  // empty for a flag
    Take take;
    const std::string* required = nullptr;  // the value that must not stay empty
  };

  bool Parse(const Arguments& arguments, std::string& error) const;
  const Declared* Find(const std::string& name) const;

  std::string missing_;
  std::vector<Declared> options_;
  std::vector<std::string*> positionals_;
};

}  // namespace tools
