#include "platform/win32/dpi_scale.h"

namespace platform::win32 {
namespace {

constexpr UINT kDefaultDpi = 96;

}  // namespace

int ScaleForDpi(UINT dpi) { return dpi < 2 * kDefaultDpi ? 1 : static_cast<int>(dpi / kDefaultDpi); }

UINT WindowDpi(HWND window) {
  // Per-monitor DPI arrived with Windows 10; a card also runs on older systems, which lack the call.
  using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowCall>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow && window) {
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  HDC screen = GetDC(nullptr);
  if (!screen) return kDefaultDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

}  // namespace platform::win32
