// vellumio-card: makes, inspects and extracts cards.
#include <iostream>
#include <map>

#include "tools/commands/commands.h"

namespace tools {

namespace {

// Has to be kept in step with the table in main by hand. "lang build" and "lang dump" are one
// entry there, since RunLang receives the second word itself.
constexpr char kUsage[] =
    "usage: vellumio-card COMMAND ...\n"
    "\n"
    "Commands:\n"
    "  new DIR                                     write an example card source to start from\n"
    "  make MANIFEST.json -o OUT [--player FILE]   build a card from a JSON manifest\n"
    "  check CARD [--json]                         what the card's recipient will meet\n"
    "  inspect FILE                                print a card as JSON\n"
    "  extract FILE DIR                            write a card's media into DIR\n"
    "  render FILE -o OUT.png [--at MS]            draw the card as the player shows it\n"
    "  lang build TABLE.tsv -o OUT [--name NAME]   make a language file from a translation table\n"
    "  lang dump FILE                              print a language file as JSON\n"
    "  web CARD -o card.html [--language FILE]     write the card as one web page\n"
    "  designer -o designer.html [--player FILE]   write the card designer, one web page\n"
    "\n"
    "vellumio-card COMMAND --help tells more about each.\n";

}  // namespace
}  // namespace tools

// Picks the command by its first argument and returns that command's result as the exit status.
int main(int argc, char** argv) {
  using namespace tools;
  // All commands share one signature, so a new one needs just an entry here. They write to the
  // streams they are given.
  const std::map<std::string, int (*)(const Arguments&, std::ostream&, std::ostream&)> commands =
      {{"make", RunMake}, {"inspect", RunInspect}, {"extract", RunExtract}, {"lang", RunLang},
       {"render", RunRender}, {"web", RunWeb}, {"new", RunNew}, {"check", RunCheck},
       {"designer", RunDesigner}};
  Arguments arguments(argv + 1, argv + argc);
  // Comes before the first use of arguments[0], which needs at least one argument.
  if (arguments.empty()) return Failure(std::cerr, std::string("no command given\n\n") + kUsage);
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    std::cout << kUsage;
    return 0;
  }
  auto command = commands.find(arguments[0]);
  if (command == commands.end()) {
    return Failure(std::cerr, "unknown command \"" + arguments[0] + "\"\n\n" + kUsage);
  }
  // The command's own name is dropped: "check a.exe --json" hands RunCheck "a.exe" and "--json". A
  // --help after the name is passed on too.
  return command->second(Arguments(arguments.begin() + 1, arguments.end()), std::cout, std::cerr);
}
