#include "view/save_copy_as.h"

#include "document/card_block.h"
#include "document/pe_signature.h"
#include "i18n/translation.h"
#include "platform/card_files.h"
#include "view/save_as_dialog.h"

namespace view {
namespace {

// The player part of the program's own file, read once per run.
bool ReadPlayerImage(platform::Platform& platform, document::CardDocument& card) {
  if (!card.PlayerImage().empty()) return true;
  try {
    document::Bytes own;
    if (platform::ReadWholeFile(platform.Files(), platform.ExecutablePath(), own) != platform::FileReadResult::Read) {
      return false;
    }
    document::Bytes player(document::PlayerPartOf(own));
    document::RemoveSignature(player);
    card.SetPlayerImage(std::move(player));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// "/" separates folders on the desktop's file system too, and no file name holds one.
std::string OwnFileName(platform::Platform& platform) {
  const std::string own = platform.ExecutablePath();
  return own.substr(own.find_last_of("\\/:") + 1);
}

}  // namespace

void SaveCopyAs(platform::Platform& platform, document::CardDocument& card, platform::Window* owner,
                const std::string& folder, const std::function<void()>& showError) {
  std::string path = folder + OwnFileName(platform);
  const std::string filter = i18n::Translate(kCardFilterName) + " (*.exe)|*.exe";
  int filterIndex = 1;
  if (!SaveAsDialog(platform, owner, "EXE", filter, folder, path, filterIndex)) return;
  if (!platform::CanOverwrite(platform.Files(), card, path)) {
    card.SetErrorText(document::kErrorProgramExists);
    showError();
    return;
  }
  if (!ReadPlayerImage(platform, card)) {
    card.SetErrorText(document::kErrorFileNotFound);
    showError();
    return;
  }
  if (!platform::SaveCopy(platform.Files(), card, path)) showError();
}

}  // namespace view
