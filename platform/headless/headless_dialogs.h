// Dialogs of the headless desktop: every request is recorded; Save As answers come from a
// script (an unscripted dialog is cancelled), message boxes are closed at once.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_services.h"

namespace platform::headless {

// What the user does in the next Save As dialog.
struct SaveAsScript {
  bool confirm = true;
  // The name typed into the box; empty keeps the proposed name. A name without a folder lands
  // in the dialog's initial folder; one without an extension gets the default extension.
  std::string typedName;
  std::optional<int> filterIndex;  // the filter the user picked, if changed
};

struct MessageRecord {
  Window* owner = nullptr;
  std::string caption, text;
  MessageIcon icon = MessageIcon::None;
};

class HeadlessDialogs : public DialogServices {
 public:
  bool AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) override;
  void ShowMessage(Window* owner, const std::string& caption, const std::string& text, MessageIcon icon) override;

  void ScriptSaveAs(SaveAsScript script) { saveAsScripts_.push_back(std::move(script)); }
  const std::vector<SaveFileRequest>& SaveAsRequests() const { return saveAsRequests_; }
  const std::vector<MessageRecord>& Messages() const { return messages_; }

 private:
  std::deque<SaveAsScript> saveAsScripts_;
  std::vector<SaveFileRequest> saveAsRequests_;
  std::vector<MessageRecord> messages_;
};

}  // namespace platform::headless
