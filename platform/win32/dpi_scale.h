// How many screen pixels a card pixel takes on a monitor: the largest whole number its DPI calls
// for, and 1 below 200 %, so that every picture pixel stays a crisp square block and an ordinary
// screen shows the card exactly as drawn.
#pragma once

#include <windows.h>

namespace platform::win32 {

// Sent to a top-level window when it moves to a monitor of another DPI or the DPI changes.
// Named here because the headers hide it behind a newer Windows version than the one targeted.
constexpr UINT kDpiChangedMessage = 0x02E0;

int ScaleForDpi(UINT dpi);

// The DPI of the monitor that holds the window; the system's DPI where Windows is too old to
// tell one monitor from another.
UINT WindowDpi(HWND window);

// Screen pixels to card pixels, rounding towards minus infinity (positions) or up (sizes that
// must be covered).
inline int ToCardPixels(int screen, int scale) {
  return screen >= 0 ? screen / scale : -((-screen + scale - 1) / scale);
}
inline int CoveringCardPixels(int screen, int scale) { return (screen + scale - 1) / scale; }

}  // namespace platform::win32
