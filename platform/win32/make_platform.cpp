/*
 * Creates the Win32 platform object and hands its ownership to the caller.
 */
#include "platform/win32/make_platform.h"

#include "platform/win32/win32_platform.h"

namespace platform::win32 {

std::unique_ptr<Platform> MakeWin32Platform() { return std::make_unique<Win32Platform>(); }

}  // namespace platform::win32
