// The shell of the headless desktop: special folders inside a folder the caller chooses, and
// hand-offs recorded instead of carried out.
#pragma once

#include <string>
#include <vector>

#include "platform/shell_services.h"

namespace platform::headless {

class HeadlessShell : public ShellServices {
 public:
  struct HandOff {
    std::string target, parameters, workingFolder;
  };

  bool FolderPath(ShellFolder folder, std::string& path) override;
  bool Open(const std::string& target, const std::string& parameters, const std::string& workingFolder) override;

  // The desktop becomes root/Desktop and the Start menu's programs root/Programs, created
  // when first asked for. Without a root the shell knows no special folders.
  void SetFolderRoot(const std::string& root) { root_ = root; }
  void SetOpenSucceeds(bool succeeds) { openSucceeds_ = succeeds; }
  const std::vector<HandOff>& HandOffs() const { return handOffs_; }

 private:
  std::string root_;
  bool openSucceeds_ = true;
  std::vector<HandOff> handOffs_;
};

}  // namespace platform::headless
