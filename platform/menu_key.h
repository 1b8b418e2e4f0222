// The keys that ask for a window's context menu rather than going to its keyDown handler, as
// the system reads them.
#pragma once

namespace platform {

constexpr int kKeyF10 = 0x79;
constexpr int kKeyApps = 0x5D;

constexpr bool IsMenuKey(int keyCode, bool shift) { return keyCode == kKeyApps || (keyCode == kKeyF10 && shift); }

}  // namespace platform
