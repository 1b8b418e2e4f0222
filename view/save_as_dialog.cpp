#include "view/save_as_dialog.h"

#include "i18n/translation.h"
#include "platform/folders.h"
#include "platform/general.h"

namespace view {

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
    request.fileName = platform::TGeneral::StripExtension(platform::FileNamePart(fileName));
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
