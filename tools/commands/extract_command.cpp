// vellumio-card extract: each medium of a card in a file of its own format.
#include <filesystem>

#include "animation/group.h"
#include "base/windows_1252.h"
#include "document/zip_handler.h"
#include "platform/card_files.h"
#include "tools/commands/card_reading.h"
#include "tools/commands/command_line.h"
#include "tools/commands/commands.h"
#include "tools/making/card_media.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: vellumio-card extract FILE DIR\n"
    "\n"
    "Writes the media of the card in FILE into DIR, each in its own format: picture.bmp or\n"
    "picture.jpg, sound.mid/.wav/.mp3/.wma, cursor.cur, about.bmp or about.jpg, and the message\n"
    "as message.txt (UTF-8), and each animation strip's image as strips/N.bmp (N from 0).\n"
    "Media the card does not have are left out.\n";

}  // namespace

// Gathers every name and its bytes in files first and writes them in one loop at the end, so no
// medium is on disk before all have been collected.
int RunExtract(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  std::string path, folderName;
  CommandLine line("extract needs a FILE and a DIR");
  line.Positional(path);
  line.Positional(folderName);
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  LoadedCard loaded;
  std::string error;
  if (!LoadCardFile(path, loaded, error)) return Failure(err, error);
  const document::CardDocument& card = loaded.card;

  std::error_code failed;
  fs::path folder = folderName;
  // A folder that already exists is no error here, though the call then returns false. That is why
  // failed is tested and not the result.
  fs::create_directories(folder, failed);
  if (failed) return Failure(err, "folder \"" + folderName + "\" cannot be made");

  std::vector<std::pair<std::string, document::Bytes>> files;
  // An empty extension means there is no picture to write. Otherwise it brings its own dot, as in
  // "picture" + ".jpg".
  if (std::string extension = making::PictureExtension(card.Picture()); !extension.empty()) {
    files.emplace_back("picture" + extension, card.Picture().ImageFile());
  }
  if (card.HasSound()) {
    files.emplace_back("sound" + making::SoundExtension(card.pSoundType()), card.SoundBytes());
  }
  if (!card.CursorBytes().empty()) files.emplace_back("cursor.cur", card.CursorBytes());
  if (std::string extension = making::PictureExtension(card.AboutPicture()); !extension.empty()) {
    files.emplace_back("about" + extension, card.AboutPicture().ImageFile());
  }
  // Added without a test, so a card with no message still gets a message.txt, an empty one.
  files.emplace_back("message.txt", base::Windows1252ToUtf8(card.MessageText()));
  const animation::TSAG& animations = loaded.animations.Group();
  // StripHigh is the last index, not a count: 2 means strips 0, 1 and 2, and a negative value
  // means none, in which case no strips folder is made.
  if (animations.StripHigh() >= 0) {
    fs::create_directories(folder / "strips", failed);
    if (failed) {
      return Failure(err, "folder \"" + (folder / "strips").string() + "\" cannot be made");
    }
  }
  for (int32_t i = 0; i <= animations.StripHigh(); ++i) {
    document::MemoryStream packed(animations.Strip(i)->pI());
    files.emplace_back("strips/" + std::to_string(i) + ".bmp", document::UnpackPayload(packed));
  }

  for (const auto& [name, bytes] : files) {
    std::string path = (folder / name).string();
    // The first failure ends the command and leaves the files written before it in place. A path
    // is printed only after its file is written, so out lists just those that succeeded.
    if (!platform::ReplaceFileWith(platform::DiskFiles(), path, bytes, error)) {
      return Failure(err, "\"" + path + "\" cannot be written: " + error);
    }
    out << path << "\n";
  }
  return 0;
}

}  // namespace tools
