// The process command line split into arguments the way the card player always split it:
// blanks (any character up to the space) separate, double quotes group and are dropped, and
// backslashes are plain characters.
#pragma once

#include <string>
#include <vector>

namespace platform::win32 {

// Every argument, the program name first.
std::vector<std::string> SplitCommandLine(const char* commandLine);

}  // namespace platform::win32
