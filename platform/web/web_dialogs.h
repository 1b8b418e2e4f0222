// The page's dialogs. Save As asks nothing: a browser saves through its own download, so the
// proposed name is taken and the copy written there becomes the download. Message boxes are
// page elements the engine waits on.
#pragma once

#include "platform/dialog_services.h"

namespace platform::web {

class WebPlatform;

class WebDialogs : public DialogServices {
 public:
  explicit WebDialogs(WebPlatform& desktop) : desktop_(desktop) {}

  bool AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) override;
  void ShowMessage(Window* owner, const std::string& caption, const std::string& text, MessageIcon icon) override;

 private:
  WebPlatform& desktop_;
};

}  // namespace platform::web
