#include "platform/win32/command_line.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> arguments;
  const char* p = commandLine ? commandLine : "";
  for (;;) {
    // A pair of quotes with nothing between them is skipped like a blank.
    while (IsBlank(*p) || (p[0] == '"' && p[1] == '"')) p += IsBlank(*p) ? 1 : 2;
    if (*p == '\0') return arguments;
    std::string argument;
    while (*p != '\0' && !IsBlank(*p)) {
      if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') argument += *p++;
        if (*p == '"') ++p;
      } else {
        argument += *p++;
      }
    }
    arguments.push_back(std::move(argument));
  }
}

std::vector<std::string> ProcessArguments() { return SplitCommandLine(Utf8FromWide(GetCommandLineW()).c_str()); }

std::string ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A full buffer may mean a cut-off path: try again with more room.
    if (length < path.size() - 1) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace platform::win32
