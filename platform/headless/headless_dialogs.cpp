/*
 * Plays the user's part in dialogs: each Save As request takes the next script from the front of a
 * queue, so scripts must be added beforehand in the order of the dialogs. Requests are recorded
 * before the script is looked up, so cancelled ones are listed too.
 */
#include "platform/headless/headless_dialogs.h"

#include <utility>

namespace platform::headless {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasFolder(const std::string& name) {
  return name.find_first_of("\\/") != std::string::npos || (name.size() >= 2 && name[1] == ':');
}

}  // namespace

bool HeadlessDialogs::AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) {
  saveAsRequests_.push_back(request);
  if (saveAsScripts_.empty()) return false;
  SaveAsScript script = std::move(saveAsScripts_.front());
  saveAsScripts_.pop_front();
  // A cancelled dialog uses up its script and leaves answer untouched.
  if (!script.confirm) return false;

  std::string path = script.typedName.empty() ? request.fileName : script.typedName;
  if (!HasFolder(path) && !request.initialFolder.empty()) {
    std::string folder = request.initialFolder;
    if (!IsSeparator(folder.back())) folder += '\\';
    path = folder + path;
  }
  // Dots in folder names must not count as extensions: "C:\a.b\song" with default "mid" becomes
  // "C:\a.b\song.mid".
  size_t nameStart = path.find_last_of("\\/:");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  if (!request.defaultExtension.empty() && path.find('.', nameStart) == std::string::npos) {
    path += "." + request.defaultExtension;
  }
  answer.path = path;
  answer.filterIndex = script.filterIndex.value_or(request.filterIndex);
  return true;
}

void HeadlessDialogs::ShowMessage(Window* owner, const std::string& caption, const std::string& text,
                                  MessageIcon icon) {
  messages_.push_back({owner, caption, text, icon});
}

}  // namespace platform::headless
