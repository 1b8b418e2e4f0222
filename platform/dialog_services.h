// The desktop's standard dialogs: the Save As file dialog and message boxes.
#pragma once

#include <string>

namespace platform {

class Window;

// An owner of nullptr stands for the application's main window.
struct SaveFileRequest {
  Window* owner = nullptr;
  std::string title;
  // Appended with a dot to a typed name that has no extension ("EXE"); empty for none.
  std::string defaultExtension;
  // Description and pattern pairs separated by "|": "Cards (*.exe)|*.exe".
  std::string filter;
  int filterIndex = 1;  // 1-based
  std::string initialFolder;
  std::string fileName;  // proposed name shown in the dialog
};

struct SaveFileAnswer {
  std::string path;     // full path of the chosen file
  int filterIndex = 1;  // the filter chosen last
};

enum class MessageIcon { None, Error, Warning, Information, Question };

class DialogServices {
 public:
  virtual ~DialogServices() = default;

  // The Save As dialog (asks before replacing an existing file, hides the read-only box, the
  // path must exist). True when the user confirmed a name.
  virtual bool AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) = 0;

  // A message box with a single OK button; returns when the user closed it. An owner of
  // nullptr stands here for the application window itself, which stays on the desktop while
  // the card window is hidden.
  virtual void ShowMessage(Window* owner, const std::string& caption, const std::string& text,
                           MessageIcon icon) = 0;
};

}  // namespace platform
