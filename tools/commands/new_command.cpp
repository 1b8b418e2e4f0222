// vellumio-card new: an example card source to start from, which make turns into a card as it is.
#include <filesystem>
#include <utility>
#include <vector>

#include "document/card_file.h"
#include "gfx/bmp_writer.h"
#include "tools/commands/commands.h"
#include "tools/demo/demo_drawing.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: vellumio-card new DIR\n"
    "\n"
    "Writes an example card source into DIR (made when missing): a picture, an about\n"
    "picture, a short melody, a twinkling star strip and the manifest.json that ties them\n"
    "together. Change the files and the manifest, then make the card:\n"
    "  vellumio-card make DIR/manifest.json -o card.exe --player vellumio.exe\n"
    "Files already in DIR are never overwritten: new stops without writing anything.\n";

constexpr char kManifest[] = R"({
  "picture": "picture.bmp",
  "about": "about.bmp",
  "sound": "melody.wav",
  "message": "Happy birthday!\r\nThis is where your own words go.",
  "link": "https://example.org/",
  "linkColor": "white",
  "frameStyle": "Charm",
  "messageVisible": true,
  "messageColor": "navy",
  "messageBkColor": "#FFF8F0",
  "strips": [
    {"image": "sparkle.bmp", "frameWidth": 24, "frameDelay": 120, "transparent": true}
  ],
  "effects": [
    {"strip": 0, "x": 40, "y": 50, "transparent": true, "delay": 120},
    {"strip": 0, "x": 180, "y": 40, "transparent": true, "delay": 110, "flash": 2},
    {"strip": 0, "x": 330, "y": 70, "transparent": true, "delay": 130, "flipV": true}
  ]
}
)";

bool Bmp(gfx::Bitmap image, std::string& file, std::string& error) {
  image.Format().bitsPerPixel = 24;
  return gfx::WriteBmp(image, file, error);
}

}  // namespace

int RunNew(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (WantsHelp(arguments)) {
    out << kUsage;
    return 0;
  }
  if (arguments.size() != 1 || arguments[0].starts_with("-")) {
    return Failure(err, std::string("new needs one DIR\n\n") + kUsage);
  }
  const fs::path folder = fs::u8path(arguments[0]);
  std::vector<std::pair<std::string, std::string>> files = {
      {"picture.bmp", {}}, {"about.bmp", {}}, {"sparkle.bmp", {}},
      {"melody.wav", demo::DrawMelody()}, {"manifest.json", kManifest}};
  std::string error;
  if (!Bmp(demo::DrawPicture(), files[0].second, error) ||
      !Bmp(demo::DrawAbout(), files[1].second, error) ||
      !gfx::WriteBmp(demo::DrawSparkles(), files[2].second, error)) {
    return Failure(err, error);
  }
  std::error_code failure;
  for (const auto& [name, bytes] : files) {
    if (fs::exists(fs::symlink_status(folder / name, failure))) {
      return Failure(err, "\"" + (folder / name).string() +
                              "\" is there already; new writes only into a folder without its "
                              "files, and nothing was written");
    }
  }
  fs::create_directories(folder, failure);
  if (failure) return Failure(err, "\"" + folder.string() + "\" cannot be made: " + failure.message());
  for (const auto& [name, bytes] : files) {
    if (!document::ReplaceFileWith((folder / name).string(), bytes, error)) {
      return Failure(err, "\"" + (folder / name).string() + "\" cannot be written: " + error);
    }
  }
  out << "wrote an example card source into " << folder.string() << "; make it with\n"
      << "  vellumio-card make " << (folder / "manifest.json").string() << " -o card.exe"
      << " --player vellumio.exe\n";
  return 0;
}

}  // namespace tools
