// vellumio-card new: an example card source to start from, which make turns into a card as it is.
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/card_files.h"
#include "tools/commands/command_line.h"
#include "tools/commands/commands.h"
#include "tools/making/example_source.h"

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

}  // namespace

int RunNew(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  std::string folderName;
  CommandLine line("new needs one DIR");
  line.Positional(folderName);
  // A value from Read ends the command with that status, so folderName is used only once Read has
  // come back empty.
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  const fs::path folder = fs::u8path(folderName);
  const making::CardSource example = making::ExampleSource();
  // The files are copied into a list so that the manifest can go last. The writing loop keeps this
  // order, so when a write fails partway, no manifest.json is left that names files which are not
  // there.
  std::vector<std::pair<std::string, std::string>> files(example.files.begin(), example.files.end());
  files.emplace_back("manifest.json", example.manifest);
  std::string error;
  std::error_code failure;
  // The whole list is checked before the folder is made or a file written; that is what lets the
  // message say nothing was written.
  for (const auto& [name, bytes] : files) {
    // symlink_status looks at a link itself and not at its target, so a link that leads nowhere
    // counts as a file in the way too.
    if (fs::exists(fs::symlink_status(folder / name, failure))) {
      return Failure(err, "\"" + (folder / name).string() +
                              "\" is there already; new writes only into a folder without its "
                              "files, and nothing was written");
    }
  }
  // A folder that exists already is no error here, and success clears whatever code the checks
  // above left in failure.
  fs::create_directories(folder, failure);
  if (failure) return Failure(err, "\"" + folder.string() + "\" cannot be made: " + failure.message());
  for (const auto& [name, bytes] : files) {
    if (!platform::ReplaceFileWith(platform::DiskFiles(), (folder / name).string(), bytes, error)) {
      return Failure(err, "\"" + (folder / name).string() + "\" cannot be written: " + error);
    }
  }
  out << "wrote an example card source into " << folder.string() << "; make it with\n"
      << "  vellumio-card make " << (folder / "manifest.json").string() << " -o card.exe"
      << " --player vellumio.exe\n";
  return 0;
}

}  // namespace tools
