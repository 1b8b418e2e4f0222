// Letter case as the program's texts treat it: only A-Z and a-z change, whatever the code
// page, so that lookups and title-casing behave the same on every system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline char UpperCaseAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowerCaseAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string UpperCaseAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseAscii(c);
  return result;
}

}  // namespace platform
