#include "platform/web/web_dialogs.h"

#include "platform/ascii_case.h"
#include "platform/web/host.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// Where copies wait for their download; "/" keeps the path the same for every file reader.
constexpr char kDownloadFolder[] = "/downloads/";

}  // namespace

bool WebDialogs::AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) {
  std::string name = request.fileName.empty() ? "card" : request.fileName;
  if (!request.defaultExtension.empty() && name.find('.') == std::string::npos) {
    name += '.';
    for (char c : request.defaultExtension) name += LowerCaseAscii(c);
  }
  desktop_.Files().MakeFolder(kDownloadFolder);
  answer.path = kDownloadFolder + name;
  answer.filterIndex = request.filterIndex;
  desktop_.ExpectDownload(answer.path);
  return true;
}

void WebDialogs::ShowMessage(Window*, const std::string& caption, const std::string& text, MessageIcon) {
  host_message_box(caption.data(), static_cast<int32_t>(caption.size()), text.data(),
                   static_cast<int32_t>(text.size()));
  desktop_.WaitUntil([this] { return desktop_.TakeBoxClosed(); });
}

}  // namespace platform::web
