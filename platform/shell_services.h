// The shell: special folders and hand-offs of documents and web addresses to their programs.
#pragma once

#include <string>

namespace platform {

// Shell folder numbers (CSIDL values).
enum class ShellFolder : int {
  Desktop = 0,
  Programs = 2,  // the Start menu's Programs folder of the current user
};

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // The folder's path (UTF-8) as the shell gives it (without a trailing separator); false when
  // the shell cannot give one.
  virtual bool FolderPath(ShellFolder folder, std::string& path) = 0;

  // Opens the target (a document, program or web address) with its default action
  // (ShellExecute with no verb, shown normally). The texts are the card's, in the ANSI code
  // page. False when the shell refused.
  virtual bool Open(const std::string& target, const std::string& parameters,
                    const std::string& workingFolder) = 0;
};

}  // namespace platform
