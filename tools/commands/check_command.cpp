// vellumio-card check: what the recipient of a card will meet, before it is sent.
#include <nlohmann/json.hpp>

#include "tools/commands/card_reading.h"
#include "tools/commands/command_line.h"
#include "tools/commands/commands.h"
#include "tools/making/card_checks.h"
#include "tools/making/card_window.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;
using making::CardCheck;
using making::CardFinding;
using making::ScreenFit;
using making::SizeText;

// Describes the exit status and JSON layout that RunCheck and PrintJson produce, so a change there
// belongs here as well.
constexpr char kUsage[] =
    "usage: vellumio-card check CARD [--json]\n"
    "\n"
    "Reads the card in CARD (a player with a card, or a bare card block) and tells, in plain\n"
    "words, what its recipient will meet: the card window's size against common screens\n"
    "(1280 x 720, 1366 x 768, 1920 x 1080), a picture that will not load, a photo the player\n"
    "would show sideways, sprites outside the picture, a sound the card's web page cannot play\n"
    "without converting it, a link the player will not open, a message longer than its panel.\n"
    "Exit status 0 when nothing is wrong, 1 when something is. --json prints the same as one\n"
    "JSON object: window, screens, findings (each with kind and text).\n";

// Lists every screen, fitting or not, before the findings, so the sizes are printed even when
// nothing is wrong.
void PrintWords(const std::string& path, const CardCheck& check, std::ostream& out) {
  out << path << ": card window " << SizeText(check.window) << "\n";
  for (const ScreenFit& fit : check.screens) {
    out << "  on a " << SizeText(fit.screen) << " screen: " << (fit.fits ? "fits" : "does not fit") << "\n";
  }
  if (check.findings.empty()) {
    out << "Nothing wrong found.\n";
    return;
  }
  for (const CardFinding& finding : check.findings) out << "- " << finding.text << "\n";
}

void PrintJson(const CardCheck& check, std::ostream& out) {
  // Made as arrays from the start, so that a card without findings prints [] and not null.
  Json screens = Json::array(), findings = Json::array();
  for (const ScreenFit& fit : check.screens) {
    screens.push_back({{"width", fit.screen.width}, {"height", fit.screen.height}, {"fits", fit.fits}});
  }
  for (const CardFinding& finding : check.findings) {
    findings.push_back({{"kind", finding.kind}, {"text", finding.text}});
  }
  // The ordered JSON type keeps keys as inserted, so the output follows the order named in the
  // usage text.
  Json report = {{"window", {{"width", check.window.width}, {"height", check.window.height}}},
                 {"screens", screens},
                 {"findings", findings}};
  out << report.dump(2) << "\n";
}

}  // namespace

// The report goes to out and a load failure to err, so JSON output is not mixed with error text.
int RunCheck(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  std::string path;
  bool json = false;
  CommandLine line("check needs a CARD");
  // The variables are registered before Read, which fills them from the arguments.
  line.Positional(path);
  line.Flag("--json", json);
  // A status here means the command ends now, without reading a card; an empty result means the
  // arguments were taken.
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  LoadedCard loaded;
  std::string error;
  if (!LoadCardFile(path, loaded, error)) return Failure(err, path + ": " + error);
  // The animations are passed beside the card because LoadedCard keeps them in a member of their
  // own.
  const CardCheck check = making::CheckCard(loaded.card, loaded.animations.Group());
  if (json) {
    PrintJson(check, out);
  } else {
    PrintWords(path, check, out);
  }
  // Only findings decide the status. A screen marked as too small does not by itself make it 1;
  // CheckCard has to list it as a finding too.
  return check.findings.empty() ? 0 : 1;
}

}  // namespace tools
