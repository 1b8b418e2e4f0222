#include "platform/web/web_dialogs.h"

#include <algorithm>

#include "base/windows_1252.h"

#include "platform/ascii_case.h"
#include "platform/web/host.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// Where copies wait for their download; "/" keeps the path the same for every file reader.
constexpr char kDownloadFolder[] = "/downloads/";

}  // namespace

bool WebDialogs::AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) {
  // No one types a name here: the proposed one always gets the default extension.
  std::string name = request.fileName.empty() ? "card" : request.fileName;
  if (!request.defaultExtension.empty()) {
    std::string extension = ".";
    for (char c : request.defaultExtension) extension += LowerCaseAscii(c);
    std::string ending = name.substr(name.size() - std::min(name.size(), extension.size()));
    for (char& c : ending) c = LowerCaseAscii(c);
    if (ending != extension) name += extension;
  }
  desktop_.Files().MakeFolder(kDownloadFolder);
  answer.path = kDownloadFolder + name;
  answer.filterIndex = request.filterIndex;
  desktop_.ExpectDownload(answer.path);
  return true;
}

void WebDialogs::ShowMessage(Window*, const std::string& caption, const std::string& text, MessageIcon) {
  const std::string shownCaption = base::Windows1252ToUtf8(caption), shownText = base::Windows1252ToUtf8(text);
  host_message_box(shownCaption.data(), static_cast<int32_t>(shownCaption.size()), shownText.data(),
                   static_cast<int32_t>(shownText.size()));
  desktop_.WaitUntil([this] { return desktop_.TakeBoxClosed(); });
}

}  // namespace platform::web
