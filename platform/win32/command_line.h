// The process's command line split into arguments the way the card player always split it:
// blanks (any character up to the space) separate, double quotes group and are dropped, and
// backslashes are plain characters. And the process's own program file. Both in UTF-8, read
// through the wide calls so that no character is lost to the ANSI code page.
#pragma once

#include <string>
#include <vector>

namespace platform::win32 {

// Every argument, the program name first.
std::vector<std::string> SplitCommandLine(const char* commandLine);

// SplitCommandLine of the process's command line.
std::vector<std::string> ProcessArguments();

// Full path of the process's program file; empty when Windows gives none.
std::string ProgramFilePath();

}  // namespace platform::win32
