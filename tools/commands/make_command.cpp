// vellumio-card make: a card from a JSON manifest and its media files.
// It reads the manifest and the files it names, and writes what the card-making library makes.
#include <charconv>
#include <filesystem>

#include "platform/card_files.h"
#include "tools/commands/command_line.h"
#include "tools/commands/commands.h"
#include "tools/making/card_maker.h"
#include "tools/making/card_window.h"

namespace tools {
namespace {

constexpr char kUsage[] =
    "usage: vellumio-card make MANIFEST.json -o OUT [--player FILE] [--screen WxH] [--fit]\n"
    "\n"
    "Builds a card from a JSON manifest. Without --player OUT is a bare card block; with it,\n"
    "OUT is that player followed by the card (a card already on the player is cut off first).\n"
    "A JPEG photo stored turned (Exif orientation) is turned upright. When the card window is\n"
    "larger than the screen (--screen, default 1280x720) make says so; with --fit or \"fit\":\n"
    "true it scales the picture down to fit, the sprites' places with it.\n"
    "Every key is optional; paths are relative to the manifest's folder.\n"
    "\n"
    "Media:\n"
    "  \"picture\": \"photo.jpg\"         the card's picture, a BMP or JPEG file\n"
    "  \"about\": \"about.bmp\"           the about screen's picture, a BMP or JPEG file\n"
    "  \"sound\": \"tune.wav\"            a .wav or .mp3 file, or .mid/.midi or .wma, which the\n"
    "                                 player plays but the card's web page cannot\n"
    "  \"cursor\": \"star.cur\"           a .cur or .ani file\n"
    "  \"icon\": \"card.ico\"             the card file's own icon on the desktop, an .ico file\n"
    "                                 (with --player; copies of the card keep it)\n"
    "Texts (the characters of Windows-1252):\n"
    "  \"message\": \"Happy days!\"       shown in the panel below the picture\n"
    "  \"link\": \"https://example.org/\" the web link label (http, https or mailto)\n"
    "Frame:\n"
    "  \"frameStyle\": \"Charm\"          a named frame style; the keys below change it\n"
    "  \"size\": 40                     the frame's width, 0 to 75\n"
    "  \"color\": \"#3366CC\"             the frame's colour\n"
    "  \"shade\": 30                    0 to 100\n"
    "  \"split\": 12                    0 to 255\n"
    "  \"swapColor\": true\n"
    "  \"bands\": [{\"inner\": \"white\", \"outer\": \"#C0C0C0\", \"width\": 4}]\n"
    "                                 up to 40 rings inside the frame, width 0 to 255\n"
    "Colours and window:\n"
    "  \"linkColor\": \"yellow\"          the link labels' colour\n"
    "  \"messageColor\": \"#404040\"      the message's text colour\n"
    "  \"messageBkColor\": \"#FFF8F0\"    the message panel's background colour\n"
    "  \"messageVisible\": true         show the message panel\n"
    "  \"messageBorder\": true\n"
    "  \"fullScreen\": false            start on a black full screen\n"
    "  \"fit\": true                    scale the picture down to fit the screen, as --fit\n"
    "  A colour is \"#RRGGBB\", a basic name (black, silver, gray/grey, white, maroon, red,\n"
    "  purple, fuchsia, green, lime, olive, yellow, navy, blue, teal, aqua, orange), or an\n"
    "  integer from 0 to 16777215 with red in the low byte (16711680 is blue).\n"
    "Animations:\n"
    "  \"strips\": [{\"image\": \"sparkle.bmp\", \"frameWidth\": 24, \"frameDelay\": 120,\n"
    "              \"transparent\": true, \"flipV\": false, \"flipH\": false, \"flash\": 0,\n"
    "              \"speedH\": 0, \"speedV\": 0}]\n"
    "                                 image: a BMP of frames side by side, frameWidth pixels\n"
    "                                 each; the rest are the defaults of its effects; the\n"
    "                                 card's short names pW, pD, pT, pFV, pFH, pF, pSH, pSV\n"
    "                                 are accepted too\n"
    "  \"effects\": [{\"strip\": 0, \"x\": 40, \"y\": 50, \"delay\": 120, \"transparent\": true,\n"
    "               \"flipV\": false, \"flipH\": false, \"flash\": 2, \"speedH\": 4, \"speedV\": 0}]\n"
    "                                 a strip shown at (x, y) on the picture: delay in ms\n"
    "                                 between frames (0 to 5000); flash 0 none, 1 blink\n"
    "                                 starting hidden, 2 blink starting shown; speeds -99 to\n"
    "                                 99, the frame scrolling through its own box; when\n"
    "                                 transparent, the colour of each frame's top left pixel\n"
    "                                 is see-through; a strip that no effect shows is left\n"
    "                                 out of the card\n";

// "WxH", each side from 1 to 32767.
bool ParseScreen(const std::string& text, platform::Size& screen) {
  // Reads "1280x720" in two steps: the width stops at the "x", and the height starts just after it
  // and must use up the rest, so "1280x720p" is refused. screen may be half changed when this
  // returns false, which does no harm because Parse then fails and the command ends.
  const char* end = text.data() + text.size();
  auto [afterWidth, widthFailure] = std::from_chars(text.data(), end, screen.width);
  // The test against end comes before the character is read: for "1280" there is nothing left to
  // look at.
  if (widthFailure != std::errc() || afterWidth == end || (*afterWidth != 'x' && *afterWidth != 'X')) {
    return false;
  }
  // For "1280x" the range is empty, which from_chars reports as an error, so a missing height is
  // refused here. The limits are tested last and turn away "0x720".
  auto [afterHeight, heightFailure] = std::from_chars(afterWidth + 1, end, screen.height);
  return heightFailure == std::errc() && afterHeight == end && screen.width >= 1 && screen.width <= 32767 &&
         screen.height >= 1 && screen.height <= 32767;
}

// The files the manifest names, each read from its path (relative names start in the
// manifest's folder). A file that cannot be read is left out: the library says so where make
// first needs it.
void ReadNamedFiles(const std::string& manifestPath, making::CardSource& source) {
  // Empty when the manifest is given as a bare file name. The names then stay relative to the
  // working directory, while "cards/a.json" naming "photo.jpg" leads to "cards/photo.jpg".
  const std::string folder = std::filesystem::path(manifestPath).parent_path().string();
  for (const std::string& name : making::FilesNamedBy(source.manifest)) {
    // JSON text is UTF-8, so the name is read as such and not in the system's narrow encoding.
    std::filesystem::path path = std::filesystem::u8path(name);
    if (path.is_relative()) path = std::filesystem::u8path(folder) / path;
    // Set before the read, so a file that cannot be read still has its full path on record. Both
    // maps use the name exactly as FilesNamedBy gives it, not the resolved path.
    source.shownNames[name] = path.string();
    std::string bytes;
    if (platform::ReadWholeFile(platform::DiskFiles(), path.string(), bytes) == platform::FileReadResult::Read) {
      source.files[name] = std::move(bytes);
    }
  }
}

}  // namespace

// Runs in a fixed order: the command line, the manifest, the files it names, the player, then
// MakeCard, which gets all of these from memory, and last the output file. Each step that fails
// ends the command with one error, except a named file that cannot be read, which is left to
// MakeCard.
int RunMake(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  std::string manifestPath, output, playerPath;
  making::MakeOptions options;
  CommandLine line("make needs a manifest and -o OUT");
  line.Positional(manifestPath);
  line.Option("-o", "a file name", output, true);
  line.Option("--player", "a file name", playerPath);
  // This form of Option hands the text to a function, so that a bad size is caught while the line
  // is read: "--screen big" gives "--screen needs a size such as 1280x720, not "big"". The option
  // is not required, and without it options.screen keeps its default.
  line.Option("--screen", "a size such as 1280x720",
              [&options](const std::string& value) { return ParseScreen(value, options.screen); });
  line.Flag("--fit", options.fit);
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;

  making::CardSource source;
  if (platform::ReadWholeFile(platform::DiskFiles(), manifestPath, source.manifest) != platform::FileReadResult::Read) {
    return Failure(err, "manifest \"" + manifestPath + "\" cannot be read");
  }
  // Needs source.manifest to be filled already, because the list of files comes out of it.
  ReadNamedFiles(manifestPath, source);
  // Without --player both options.player and options.playerName keep their defaults, which is how
  // MakeCard is asked for a bare card block. The path goes along with the bytes as the player's
  // name.
  if (!playerPath.empty()) {
    if (platform::ReadWholeFile(platform::DiskFiles(), playerPath, options.player) != platform::FileReadResult::Read) {
      return Failure(err, "player \"" + playerPath + "\" cannot be read");
    }
    options.playerName = playerPath;
  }
  making::MadeCard made;
  std::string error;
  // The result is kept in a variable instead of being tested at once, so that the notes come out
  // whether or not the card was made, and ahead of the error when it was not.
  const bool madeCard = making::MakeCard(source, options, made, error);
  for (const std::string& note : made.notes) err << "vellumio-card: note: " << note << "\n";
  if (!madeCard) return Failure(err, error);
  // Reached only with a finished card, so a failed build does not touch an OUT that already
  // exists.
  if (!platform::ReplaceFileWith(platform::DiskFiles(), output, made.file, error)) {
    return Failure(err, "\"" + output + "\" cannot be written: " + error);
  }
  // Goes to out, while the notes above went to err, so a script can read the result apart from the
  // remarks.
  out << "made " << output << " (" << made.file.size() << " bytes), card window " << making::SizeText(made.window)
      << "\n";
  return 0;
}

}  // namespace tools
