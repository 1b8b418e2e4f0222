#include "platform/web/web_shell.h"

#include "base/windows_1252.h"
#include "platform/shell_open.h"
#include "platform/web/host.h"

namespace platform::web {

bool WebShell::FolderPath(ShellFolder folder, std::string& path) {
  path = folder == ShellFolder::Desktop ? "C:\\Desktop" : "C:\\Programs";
  return true;
}

bool WebShell::Open(const std::string& target, const std::string&, const std::string&) {
  // The page opens nothing but what the one web-address filter lets pass.
  std::string address;
  if (!WebAddressForShell(target, address)) return false;
  address = base::Windows1252ToUtf8(address);
  host_open_link(address.data(), static_cast<int32_t>(address.size()));
  return true;
}

}  // namespace platform::web
