// The shell: special folders through their item identifier lists, hand-offs through
// ShellExecuteW. Folder paths come out in UTF-8; what is handed off is a web address from the
// card's texts, which are in the ANSI code page.
#pragma once

#include "platform/shell_services.h"

namespace platform::win32 {

class Win32Shell : public ShellServices {
 public:
  bool FolderPath(ShellFolder folder, std::string& path) override;
  bool Open(const std::string& target, const std::string& parameters, const std::string& workingFolder) override;
};

}  // namespace platform::win32
