// vellumio-card designer: the card designer as one self-contained web page.
#include <fstream>
#include <optional>

#include "document/card_block.h"
#include "document/zip_handler.h"
#include "page/card_page.h"
#include "platform/card_files.h"
#include "tools/commands/command_line.h"
#include "tools/commands/commands.h"

namespace tools {
namespace {

constexpr char kUsage[] =
    "usage: vellumio-card designer -o designer.html [--player vellumio.exe]\n"
    "\n"
    "Writes the card designer: one HTML file in which anyone makes a card in a browser, with a\n"
    "live preview in the card page's engine, and saves it for Windows, as a web page or as the\n"
    "source that make takes. It opens from disk or any web server, with nothing beside it and\n"
    "no network access, on a phone as on a desktop. It carries the player its Windows cards are\n"
    "made from: --player, else a vellumio.exe beside this tool.\n";

constexpr char kDesignerShellName[] = "vellumio-designer.html";
// Names the designer shell where none is beside the tool (the tests of a build tree use it).
constexpr char kDesignerShellVariable[] = "VELLUMIO_DESIGNER_SHELL";
constexpr char kPlayerName[] = "vellumio.exe";

// The bytes packed in zlib's format and in base64, as the page unpacks them.
bool Carried(std::string_view bytes, std::string& text) {
  try {
    text = card_page::Base64(document::PackPayload(bytes, document::CompressionLevel::Best));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Fill(std::string& page, std::string_view placeholder, const std::string& value, std::string& error) {
  const size_t at = page.find(placeholder);
  if (at == std::string::npos) {
    error = "the designer shell has no " + std::string(placeholder);
    return false;
  }
  page.replace(at, placeholder.size(), value);
  return true;
}

}  // namespace

int RunDesigner(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  std::string output, playerPath;
  CommandLine line("designer needs -o OUT.html");
  line.Option("-o", "a file name", output, true);
  line.Option("--player", "a file name", playerPath);
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  std::string designer, shell, player, error;
  if (!card_page::ReadBesideTool(platform::DiskFiles(), kDesignerShellName, kDesignerShellVariable, designer)) {
    return Failure(err, std::string("the designer (") + kDesignerShellName + ") is missing: build it with scripts/web-page");
  }
  if (!card_page::ReadPageShell(platform::DiskFiles(), shell, error)) return Failure(err, error);
  const bool found = playerPath.empty()
                         ? card_page::ReadBesideTool(platform::DiskFiles(), kPlayerName, nullptr, player)
                         : platform::ReadWholeFile(platform::DiskFiles(), playerPath, player) == platform::FileReadResult::Read;
  if (!found) {
    return Failure(err, playerPath.empty() ? "no player beside the tool: give one with --player"
                                         : "player \"" + playerPath + "\" cannot be read");
  }
  // A card already on the player would ride along in every card saved; the card's own is added.
  player.resize(document::PlayerPartOf(player).size());
  std::string carriedShell, carriedPlayer;
  if (!Carried(shell, carriedShell) || !Carried(player, carriedPlayer)) {
    return Failure(err, "the designer could not be packed");
  }
  // The player stands after the shell, so the shell is filled first.
  if (!Fill(designer, "@PAGE_SHELL@", carriedShell, error) || !Fill(designer, "@PLAYER@", carriedPlayer, error)) {
    return Failure(err, error);
  }
  std::ofstream file(output, std::ios::binary);
  if (!(file << designer) || !file.flush()) return Failure(err, "\"" + output + "\" cannot be written");
  out << output << ": " << designer.size() << " bytes, of which the player " << carriedPlayer.size() << "\n";
  return 0;
}

}  // namespace tools
