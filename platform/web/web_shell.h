// The shell of the page: made-up special folders in the page's memory, and web and mail
// addresses opened in a new tab by the host script.
#pragma once

#include "platform/shell_services.h"

namespace platform::web {

class WebShell : public ShellServices {
 public:
  bool FolderPath(ShellFolder folder, std::string& path) override;
  // Only http, https and mailto addresses; anything else is refused.
  bool Open(const std::string& target, const std::string& parameters, const std::string& workingFolder) override;
};

}  // namespace platform::web
