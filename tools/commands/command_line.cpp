/*
 * Turns a command's argument list into values in the caller's own variables. Flag, Option and
 * Positional record what is expected and keep references to those variables, so the variables must
 * outlive the call to Read. Read answers a request for help first, then has Parse walk the
 * arguments once, storing values as it goes and checking at the end that nothing required stayed
 * empty. A failed parse can therefore leave earlier values already stored.
 */
#include "tools/commands/command_line.h"

namespace tools {

void CommandLine::Flag(const std::string& name, bool& set) {
  // The assignment's own value, true, is the result, so a flag never fails. Its empty needs tells
  // Parse not to take the following argument.
  options_.push_back({name, {}, [&set](const std::string&) { return set = true; }});
}

void CommandLine::Option(const std::string& name, const std::string& needs, std::string& value, bool required) {
  options_.push_back({name, needs, [&value](const std::string& given) {
                        value = given;
                        return true;
                      },
                      required ? &value : nullptr});
}

void CommandLine::Option(const std::string& name, const std::string& needs, Take take) {
  options_.push_back({name, needs, std::move(take)});
}

void CommandLine::Positional(std::string& value) { positionals_.push_back(&value); }

const CommandLine::Declared* CommandLine::Find(const std::string& name) const {
  for (const Declared& option : options_) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool CommandLine::Parse(const Arguments& arguments, std::string& error) const {
  size_t positionals = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (const Declared* option = Find(argument)) {
      if (option->needs.empty()) {
        option->take(argument);
        continue;
      }
      if (i + 1 == arguments.size()) {
        error = argument + " needs " + option->needs;
        return false;
      }
      // The next word is the value whatever it looks like: "-o --fit" stores "--fit" and leaves
      // that flag unset.
      const std::string& value = arguments[++i];
      if (!option->take(value)) {
        error = argument + " needs " + option->needs + ", not \"" + value + "\"";
        return false;
      }
    } else if (argument.starts_with("-") || positionals == positionals_.size()) {
      error = "unexpected argument \"" + argument + "\"";
      return false;
    } else {
      *positionals_[positionals++] = argument;
    }
  }
  bool complete = true;
  // An empty string counts as not given, so -o "" ends with missing_ too.
  for (const std::string* positional : positionals_) complete = complete && !positional->empty();
  for (const Declared& option : options_) complete = complete && !(option.required && option.required->empty());
  if (!complete) error = missing_;
  return complete;
}

std::optional<int> CommandLine::Read(const Arguments& arguments, const std::string& usage, std::ostream& out,
                                     std::ostream& err) const {
  if (WantsHelp(arguments)) {
    out << usage;
    return 0;
  }
  std::string error;
  if (!Parse(arguments, error)) return Failure(err, error + "\n\n" + usage);
  return std::nullopt;
}

}  // namespace tools
