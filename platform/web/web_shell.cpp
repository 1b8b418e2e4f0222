#include "platform/web/web_shell.h"

#include "platform/ascii_case.h"
#include "platform/web/host.h"

namespace platform::web {
namespace {

bool HasScheme(const std::string& target, std::string_view scheme) {
  if (target.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (LowerCaseAscii(target[i]) != scheme[i]) return false;
  }
  return true;
}

}  // namespace

bool WebShell::FolderPath(ShellFolder folder, std::string& path) {
  path = folder == ShellFolder::Desktop ? "C:\\Desktop" : "C:\\Programs";
  return true;
}

bool WebShell::Open(const std::string& target, const std::string&, const std::string&) {
  // The card's own filter has passed the address already; the page opens nothing else either.
  if (!HasScheme(target, "http://") && !HasScheme(target, "https://") && !HasScheme(target, "mailto:")) {
    return false;
  }
  host_open_link(target.data(), static_cast<int32_t>(target.size()));
  return true;
}

}  // namespace platform::web
