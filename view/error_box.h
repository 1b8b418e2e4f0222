// The error box and the end of a program that ran out of memory. They translate what they show,
// so they live above the desktop interfaces and the language table.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace view {

inline constexpr std::string_view kErrorCaption = "Error";
inline constexpr std::string_view kOutOfMemory = "Out of memory";

// Exit status of a program ended by FatalOutOfMemory.
inline constexpr int kFatalExitCode = 1;

// The message and the caption "Error", each translated, with the error icon. It belongs to the
// application window, so it shows even while the card window is hidden.
void ShowErrorBox(platform::Platform& platform, std::string_view message);

// Shows "Out of memory", releases the shared instances and ends the program.
[[noreturn]] void FatalOutOfMemory(platform::Platform& platform);

}  // namespace view
