#include "platform/shell_open.h"

#include "platform/ascii_case.h"
#include "platform/folders.h"

namespace platform {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsControl(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
  // without the cast.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only the text is lowered, so the prefix must be given in lower case.
    if (LowerCaseAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Letters, digits and inner hyphens, 1 to 63 characters.
bool IsHostLabel(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (char c : label) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '-') return false;
  }
  return true;
}

// host.name[:port] followed by nothing or by a path, query or fragment.
bool LooksLikeHostName(std::string_view text) {
  // Without any of these characters find_first_of gives npos, and substr then takes the whole
  // text.
  std::string_view authority = text.substr(0, text.find_first_of("/?#"));
  size_t colon = authority.find(':');
  std::string_view host = authority.substr(0, colon);
  if (colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    // The port is optional, but a colon must be followed by 1 to 5 digits: "example.com:8080/a"
    // passes, "example.com:" does not.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port) {
      if (!IsAsciiDigit(c)) return false;
    }
  }
  // A single word such as "readme" is not taken for a host.
  if (host.find('.') == std::string_view::npos) return false;
  for (size_t start = 0;;) {
    size_t dot = host.find('.', start);
    // Empty labels fail, so "a..b" and a name with a trailing dot are refused. For the last label
    // dot is npos, and substr stops at the end of the host.
    if (!IsHostLabel(host.substr(start, dot - start))) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool HasWebScheme(std::string_view text) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (StartsWithIgnoringCase(text, scheme)) {
      std::string_view rest = text.substr(scheme.size());
      return !rest.empty() && rest.front() != '/';
    }
  }
  // "mailto:" is 7 characters long, so at least one more is required.
  return StartsWithIgnoringCase(text, "mailto:") && text.size() > 7;
}

// Characters that a browser's quoted command line or the shell could read as more than part
// of the address.
bool NeedsEncoding(char c) {
  // "%" is not listed, so an address that already holds "%20" is not encoded a second time.
  switch (c) {
    case ' ': case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
      return true;
    default:
      return false;
  }
}

std::string PercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (NeedsEncoding(c)) {
      auto byte = static_cast<unsigned char>(c);
      result += '%';
      // The high half of the byte comes first: a space, 0x20, becomes "%20".
      result += kHex[byte >> 4];
      result += kHex[byte & 0x0F];
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

bool WebAddressForShell(std::string_view text, std::string& address) {
  // Cleared first, so the address is empty whenever the result is false.
  address.clear();
  // Trimming precedes the control check: a tab at either end is dropped, while a tab inside or a
  // line break at the end refuses the text.
  text = Trimmed(text);
  if (text.empty() || text.size() > kMaxWebAddressLength) return false;
  for (char c : text) {
    if (IsControl(c)) return false;
  }
  if (HasWebScheme(text)) {
    address = PercentEncoded(text);
  } else if (LooksLikeHostName(text)) {
    address = "http://" + PercentEncoded(text);
  } else {
    return false;
  }
  return true;
}

// False means either that the text was no acceptable address, in which case the shell is not
// called, or that the shell threw. True says only that Open returned.
bool ShellOpen(ShellServices& shell, std::string_view address) {
  std::string target;
  if (!WebAddressForShell(address, target)) return false;
  try {
    // What the shell made of the address is not the caller's concern.
    shell.Open(target, "", FolderPart(target));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace platform
