// vellumio-card web: the card as one self-contained web page.
#include <fstream>
#include <memory>

#include "i18n/language.h"
#include "page/card_page.h"
#include "platform/card_files.h"
#include "tools/commands/card_reading.h"
#include "tools/commands/command_line.h"
#include "tools/sound/sound_conversion.h"

namespace tools {
namespace {

constexpr char kUsage[] =
    "usage: vellumio-card web CARD -o card.html [--language FILE.llf]\n"
    "\n"
    "Writes one HTML file that plays the card in a browser, offline: opened from disk or from\n"
    "any web server, with nothing beside it. CARD is a card file (a player with a card, or a\n"
    "bare block); from a full card the page can also save the viewer's copy as a Windows card.\n"
    "--language puts a language file (see \"lang build\") in the page for the card's texts.\n"
    "A MIDI or WMA sound, which browsers do not play, is converted to MP3 for the page; the card\n"
    "in the page, and every copy saved from it, keeps the sound as it is.\n";

// Both separators count on every system: "cards/spring.exe" and "cards\spring.exe" both give
// "spring.exe". Without a separator find_last_of returns npos, and npos + 1 wraps to 0, so the
// whole path is the name.
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

}  // namespace

int RunWeb(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  struct {
    std::string card, output, language;
  } options;
  CommandLine line("web needs a CARD and -o OUT.html");
  line.Positional(options.card);
  line.Option("-o", "a file name", options.output, true);
  line.Option("--language", "a file name", options.language);
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  // The card must load here as it will in the page: a file that is not one makes no page.
  LoadedCard loaded;
  std::string error;
  if (!LoadCardFile(options.card, loaded, error)) return Failure(err, options.card + ": " + error);
  card_page::CardPageParts parts;
  parts.cardName = FileNameOf(options.card);
  // The file's bytes move into the page parts, so loaded.file must not be read after this; the
  // sound below comes from loaded.card, and the closing message takes the size from parts.card.
  parts.card = std::move(loaded.file);
  if (!options.language.empty()) {
    if (platform::ReadWholeFile(platform::DiskFiles(), options.language, parts.language) != platform::FileReadResult::Read) {
      return Failure(err, "cannot read " + options.language);
    }
    // The table is parsed only to check the file and to get its error text. What the page receives
    // is the bytes in parts.language, just as they were read.
    auto table = std::make_unique<i18n::TLanguage>();
    document::MemoryStream stream(parts.language);
    if (!table->ReadLanguageStream(stream)) {
      return Failure(err, options.language + ": not a language file (" + table->LastError() + ")");
    }
  }
  // Browsers play neither MIDI nor WMA: the page gets an MP3 of it, the card inside keeps it.
  const document::CardDocument& card = loaded.card;
  // A card without a sound passes type 0, and its own sound type is not asked for.
  parts.sound = SoundForPage(card.HasSound() ? card.pSoundType() : 0, card.SoundBytes(), out, err);
  std::string shell, page;
  // The shell has to be read first, as the page is made from it; when that fails, MakeCardPage is
  // not called and error tells why. The output file is opened only after both succeed, so a
  // failure up to here leaves an existing page alone.
  if (!card_page::ReadPageShell(platform::DiskFiles(), shell, error) || !card_page::MakeCardPage(shell, parts, page, error)) {
    return Failure(err, error);
  }
  std::ofstream file(options.output, std::ios::binary);
  // Flushing here makes a failed last write show in the exit status instead of being lost when the
  // file closes.
  if (!(file << page) || !file.flush()) return Failure(err, "\"" + options.output + "\" cannot be written");
  out << options.output << ": " << page.size() << " bytes, of which the card " << parts.card.size() << "\n";
  return 0;
}

}  // namespace tools
