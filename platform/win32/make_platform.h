// The Win32 desktop for the player's entry point, without the system's headers.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform::win32 {

// Call on the thread that is to be the main thread.
std::unique_ptr<Platform> MakeWin32Platform();

}  // namespace platform::win32
