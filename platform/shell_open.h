// Hand-offs of web and mail addresses to the shell. The card's web link comes from the card
// file, and the shell would start a local program or open a share just as readily as a web
// page, so every hand-off goes through one gate that lets only web and mail addresses pass.
#pragma once

#include <string>
#include <string_view>

#include "platform/shell_services.h"

namespace platform {

// Longer addresses are refused; browsers themselves give up around this length.
inline constexpr size_t kMaxWebAddressLength = 2048;

// The form in which a text may go to the shell: an http, https or mailto address as written,
// or a bare host name with an optional port and path ("www.example.com/page") with "http://"
// in front. Surrounding blanks are dropped; quotes, blanks and the few other characters that
// could break out of a quoted command line are percent-encoded. False for anything else
// (files, programs, shares, other schemes, control characters), and address is then empty.
bool WebAddressForShell(std::string_view text, std::string& address);

// Opens a web or mail address with its default program (working folder: the address up to
// its last "\" or ":"). Returns false, without handing anything over, when the text is no
// such address; otherwise true unless the hand-off raised an error, whatever the shell made
// of it.
bool ShellOpen(ShellServices& shell, std::string_view address);

}  // namespace platform
