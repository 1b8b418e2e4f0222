#include "view/save_as_dialog.h"

#include "i18n/translation.h"
#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "platform/general.h"

namespace view {
namespace {

// The name without its extension, as the dialog proposes it. A name that keeps a dot then
// ("Photo.jpg" of "Photo.jpg.exe") would count as complete and be saved without the default
// extension, so it keeps that extension.
std::string ProposedName(std::string_view fileName, const std::string& defaultExtension) {
  std::string name = platform::TGeneral::StripExtension(fileName);
  if (defaultExtension.empty() || name.find('.') == std::string::npos) return name;
  name += '.';
  for (char c : defaultExtension) name += platform::LowerCaseAscii(c);
  return name;
}

}  // namespace

bool SaveAsDialog(platform::Platform& platform, platform::Window* owner, const std::string& defaultExtension,
                  const std::string& filter, const std::string& initialFolder,
                  std::string& fileName, int& filterIndex) {
  try {
    platform::SaveFileRequest request;
    request.owner = owner;
    request.title = i18n::Translate(kSaveAsTitle);
    request.defaultExtension = defaultExtension;
    request.filter = filter;
    // The dialog record keeps the index in 16 bits.
    request.filterIndex = filterIndex & 0xFFFF;
    request.initialFolder = initialFolder.empty() ? platform::FolderPart(fileName) : initialFolder;
    request.fileName = ProposedName(platform::FileNamePart(fileName), defaultExtension);
    platform::SaveFileAnswer answer;
    if (!platform.Dialogs().AskSaveFileName(request, answer)) return false;
    fileName = answer.path;
    filterIndex = answer.filterIndex;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace view
