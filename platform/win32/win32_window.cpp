#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

#include "gfx/difference.h"
#include "gfx/draw.h"
#include "platform/menu_key.h"
#include "platform/win32/dpi_scale.h"
#include "platform/win32/modal_scope.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_text_panel.h"

namespace platform::win32 {
namespace {

// Posted to itself on activation, so the activate handler (which may animate and process
// messages for a while) runs after the system has finished activating the window.
constexpr UINT kActivated = WM_APP + 2;

DWORD StyleFor(WindowKind kind) {
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (kind == WindowKind::Dialog) style |= WS_CAPTION | WS_SYSMENU;
  return style;
}

// The icon's resource name in app/vellumio.rc.
constexpr int kPlayerIconId = 1;

int SignedLow(LPARAM value) { return static_cast<short>(LOWORD(value)); }
int SignedHigh(LPARAM value) { return static_cast<short>(HIWORD(value)); }

}  // namespace

void Win32Window::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  // Each animation frame draws through the window's DC: its own DC is not made anew every time.
  windowClass.style = CS_OWNDC;
  // The player's icon, or the card's own, which make puts in its place: the taskbar and the task
  // switcher show it.
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kPlayerIconId));
  // No class cursor and no background: the window sets both itself.
  RegisterClassExA(&windowClass);
}

Win32Window::Win32Window(Win32Platform& desktop, const WindowStyle& style) : desktop_(desktop), style_(style) {
  CreateWindowExA(0, kClassName, style.caption.c_str(), StyleFor(style.kind), 0, 0, 0, 0, nullptr, nullptr,
                  GetModuleHandleA(nullptr), this);
  scale_ = ScaleForDpi(WindowDpi(window_));
  desktop_.AddWindow(this);
}

Win32Window::~Win32Window() {
  // Destroying a window destroys its child windows: hand ours back to the desktop first.
  for (Win32Window* window : desktop_.Windows()) {
    if (window->parent_ == this) window->SetParent(nullptr);
  }
  desktop_.RemoveWindow(this);
  for (Win32TextPanel* panel : panels_) panel->Orphan();
  if (tooltip_) DestroyWindow(tooltip_);
  if (window_) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void Win32Window::SetBounds(const Rect& bounds) {
  const Size size = ScreenSizeOf(bounds);
  SetWindowPos(window_, nullptr, bounds.left * scale_, bounds.top * scale_, size.width, size.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

Size Win32Window::ScreenSizeOf(const Rect& bounds) const {
  // The client area is scaled; the frame is the system's own, at its own size.
  const Size frame = FrameExtent(), screenFrame = ScreenFrameExtent();
  return {std::max(0, bounds.Width() - frame.width) * scale_ + screenFrame.width,
          std::max(0, bounds.Height() - frame.height) * scale_ + screenFrame.height};
}

Rect Win32Window::Bounds() const {
  RECT r{};
  GetWindowRect(window_, &r);
  if (parent_) {
    MapWindowPoints(HWND_DESKTOP, static_cast<Win32Window*>(parent_)->window_, reinterpret_cast<POINT*>(&r), 2);
  }
  const Size frame = FrameExtent(), screenFrame = ScreenFrameExtent();
  const int left = ToCardPixels(r.left, scale_), top = ToCardPixels(r.top, scale_);
  return {left, top, left + ToCardPixels(std::max(0L, r.right - r.left - screenFrame.width), scale_) + frame.width,
          top + ToCardPixels(std::max(0L, r.bottom - r.top - screenFrame.height), scale_) + frame.height};
}

Size Win32Window::ClientSize() const {
  RECT r{};
  GetClientRect(window_, &r);
  return {CoveringCardPixels(r.right - r.left, scale_), CoveringCardPixels(r.bottom - r.top, scale_)};
}

Size Win32Window::ScreenFrameExtent() const {
  // From the style rather than the current sizes, which say nothing while the window is
  // smaller than its own frame.
  RECT r{};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE)));
  return {r.right - r.left, r.bottom - r.top};
}

Size Win32Window::FrameExtent() const {
  const Size frame = ScreenFrameExtent();
  return {CoveringCardPixels(frame.width, scale_), CoveringCardPixels(frame.height, scale_)};
}

void Win32Window::SetVisible(bool visible) {
  ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
  // The card takes the keys whenever it is shown, in a window or on the backdrop: otherwise
  // they would go to no window after the switch between the two.
  if (visible && style_.mainWindow) SetFocus(window_);
}

bool Win32Window::Visible() const { return (GetWindowLongA(window_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Win32Window::SetParent(Window* parent) {
  if (parent == parent_) return;
  const Rect bounds = Bounds();
  LONG style = GetWindowLongA(window_, GWL_STYLE);
  if (parent) {
    // A window must be a child before it is put into another, and stop being one after.
    SetWindowLongA(window_, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD);
    ::SetParent(window_, static_cast<Win32Window*>(parent)->window_);
  } else {
    ::SetParent(window_, nullptr);
    SetWindowLongA(window_, GWL_STYLE, (style & ~WS_CHILD) | WS_POPUP);
  }
  parent_ = parent;
  // A child takes the scale of the window it lies in; a top-level window that of its monitor.
  scale_ = parent ? static_cast<Win32Window*>(parent)->scale_ : ScaleForDpi(WindowDpi(window_));
  SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SetBounds(bounds);
  for (Win32TextPanel* panel : panels_) panel->Rescale();
}

void Win32Window::BringToFront() { SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

void Win32Window::SetCaption(const std::string& caption) {
  // Texts shown to people are in the ANSI code page; a file name is UTF-8. Text that reads as
  // UTF-8 is taken as such (ANSI text rarely does, and plain ASCII is the same either way).
  UINT codePage = CP_UTF8;
  int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, caption.data(), static_cast<int>(caption.size()),
                                   nullptr, 0);
  if (length <= 0 && !caption.empty()) {
    codePage = CP_ACP;
    length = MultiByteToWideChar(codePage, 0, caption.data(), static_cast<int>(caption.size()), nullptr, 0);
  }
  std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(codePage, 0, caption.data(), static_cast<int>(caption.size()), wide.data(), length);
  SetWindowTextW(window_, wide.c_str());
}

void Win32Window::SetTooltip(const std::string& text) {
  tooltipText_ = text;
  if (!tooltip_ && text.empty()) return;
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;  // understood by every version of the common controls
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(window_);
  tool.lpszText = tooltipText_.data();
  if (!tooltip_) {
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (!tooltip_) return;
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageA(tooltip_, TTM_ACTIVATE, text.empty() ? FALSE : TRUE, 0);
}

void Win32Window::SetCursorShape(CursorShape shape) {
  cursor_ = shape;
  CursorTable::Refresh();
}

void Win32Window::SetMouseCapture(bool captured) {
  if (captured) {
    SetCapture(window_);
  } else if (GetCapture() == window_) {
    ReleaseCapture();
  }
}

void Win32Window::PresentParts(const gfx::Bitmap& image, int x, int y, std::span<const Rect> parts) {
  // Only what changed goes to the screen: an animation frame moves a few small sprites, and
  // every pixel sent costs the system time.
  const bool shows = !painting_ && IsWindowVisible(window_);
  HDC dc = nullptr;
  for (const Rect& part : parts) {
    const gfx::Rect changed = gfx::CopyChangedBlock(clientImage_, x + part.left, y + part.top, image, part);
    if (changed.Empty() || !shows) continue;
    // One DC for all the blocks of a frame, taken only when one has changed.
    if (!dc) dc = GetDC(window_);
    if (!dc) continue;
    gfx::Bitmap shown(changed.Width(), changed.Height());
    gfx::CopyRectangle(shown, 0, 0, clientImage_, changed);
    ShowImage(dc, shown, changed.left, changed.top);
  }
  if (dc) ReleaseDC(window_, dc);
}

void Win32Window::Invalidate() { InvalidateRect(window_, nullptr, FALSE); }

void Win32Window::ShowClientImage(HDC dc) { ShowImage(dc, clientImage_, 0, 0); }

void Win32Window::ShowImage(HDC dc, const gfx::Bitmap& image, int x, int y) const {
  if (image.Empty()) return;
  if (scale_ == 1) {
    SendPixels(dc, image, x, y);
    return;
  }
  // Enlarged here rather than stretched by GDI, which need not keep to pixel blocks (nor, under
  // Wine, to the clipping of child windows); and only what the DC can show, since a large card
  // at a large scale would not fit in memory whole.
  RECT clip{};
  if (GetClipBox(dc, &clip) == ERROR) return;
  const gfx::Rect shown =
      gfx::Rect{ToCardPixels(clip.left, scale_), ToCardPixels(clip.top, scale_),
                CoveringCardPixels(clip.right, scale_), CoveringCardPixels(clip.bottom, scale_)}
          .Intersect({x, y, x + image.Width(), y + image.Height()});
  if (shown.Empty()) return;
  gfx::Bitmap part(shown.Width(), shown.Height());
  gfx::CopyRectangle(part, 0, 0, image, shown.Moved(-x, -y));
  SendPixels(dc, gfx::Enlarged(part, scale_), shown.left * scale_, shown.top * scale_);
}

void Win32Window::SendPixels(HDC dc, const gfx::Bitmap& pixels, int left, int top) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.Width();
  info.bmiHeader.biHeight = -pixels.Height();  // rows top-down, as the bitmap holds them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, left, top, pixels.Width(), pixels.Height(), 0, 0, 0, pixels.Height(), pixels.Data(), &info,
                    DIB_RGB_COLORS);
}

void Win32Window::FitClientImage() {
  const Size client = ClientSize();
  if (client.width == clientImage_.Width() && client.height == clientImage_.Height()) return;
  gfx::Bitmap fitted(client.width, client.height, gfx::PixelFromColour(style_.background));
  gfx::DrawBitmap(fitted, 0, 0, clientImage_);
  clientImage_ = std::move(fitted);
}

void Win32Window::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  painting_ = true;
  if (handlers_.paint) handlers_.paint();
  painting_ = false;
  ShowClientImage(dc);
  EndPaint(window_, &paint);
}

int Win32Window::RunModal() {
  modal_ = true;
  modalResult_.reset();
  {
    ModalScope modal(window_);
    SetVisible(true);
    BringToFront();
    while (!modalResult_ && desktop_.WaitAndDispatch()) {
    }
    SetVisible(false);
  }
  modal_ = false;
  return modalResult_.value_or(kModalCancel);
}

void Win32Window::EndModal(int result) {
  if (!modal_) return;
  modalResult_ = result;
  PostMessageA(window_, WM_NULL, 0, 0);  // wakes the modal loop if it is waiting
}

Win32Window* Win32Window::MainWindowInside() const {
  for (Win32Window* window : desktop_.Windows()) {
    if (!window->style_.mainWindow) continue;
    for (const Window* up = window->parent_; up; up = up->Parent()) {
      if (up == this) return window;
    }
  }
  return nullptr;
}

bool Win32Window::Key(UINT message, WPARAM key) {
  // Keys pressed on the full-screen backdrop are meant for the card inside it.
  if (Win32Window* card = MainWindowInside()) return card->Key(message, key);
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (IsMenuKey(static_cast<int>(key), shift)) {
    if (handlers_.menuKey) handlers_.menuKey();
    return true;
  }
  if (message == WM_SYSKEYDOWN) return false;  // Alt+F4 and the like stay the system's
  if (handlers_.keyDown) handlers_.keyDown(static_cast<int>(key));
  return true;
}

void Win32Window::Close() {
  // Alt+F4 on the full-screen backdrop means the card inside it: close that, rather than hide
  // the backdrop and the card with it while the program runs on unseen.
  if (Win32Window* card = MainWindowInside()) {
    SendMessageA(card->window_, WM_CLOSE, 0, 0);
    return;
  }
  if (handlers_.close) handlers_.close();
  if (modal_) {
    EndModal(kModalCancel);
    return;
  }
  SetVisible(false);
  if (style_.mainWindow) desktop_.Quit();
}

bool Win32Window::SetCursorFor(HWND under, UINT hitTest) {
  if (HCURSOR busy = desktop_.Cursors().Override()) {
    SetCursor(busy);
    return true;
  }
  if (under != window_ || hitTest != HTCLIENT) return false;
  SetCursor(desktop_.Cursors().ForShape(cursor_));
  return true;
}

void Win32Window::Mouse(UINT message, LPARAM lParam) {
  const int x = ToCardPixels(SignedLow(lParam), scale_), y = ToCardPixels(SignedHigh(lParam), scale_);
  switch (message) {
    case WM_MOUSEMOVE:
      if (handlers_.mouseMove) handlers_.mouseMove(x, y);
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const MouseButton button = message == WM_LBUTTONDOWN   ? MouseButton::Left
                                 : message == WM_RBUTTONDOWN ? MouseButton::Right
                                                             : MouseButton::Middle;
      if (handlers_.mouseDown) handlers_.mouseDown(button, x, y);
      return;
    }
    default: {
      const MouseButton button = message == WM_LBUTTONUP   ? MouseButton::Left
                                 : message == WM_RBUTTONUP ? MouseButton::Right
                                                           : MouseButton::Middle;
      if (handlers_.mouseUp) handlers_.mouseUp(button, x, y);
      return;
    }
  }
}

LRESULT Win32Window::PanelColours(HWND control, HDC dc) {
  for (Win32TextPanel* panel : panels_) {
    if (panel->Handle() == control) return reinterpret_cast<LRESULT>(panel->PrepareColours(dc));
  }
  return 0;
}

void Win32Window::DetachPanel(Win32TextPanel* panel) {
  panels_.erase(std::remove(panels_.begin(), panels_.end(), panel), panels_.end());
}

void Win32Window::Rescale(int scale, POINT topLeft) {
  const Rect bounds = Bounds();
  scale_ = scale;
  const Size size = ScreenSizeOf(bounds);
  SetWindowPos(window_, nullptr, topLeft.x, topLeft.y, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
  for (Win32TextPanel* panel : panels_) panel->Rescale();
  FitClientImage();
  InvalidateRect(window_, nullptr, FALSE);
}

void Win32Window::DpiChanged(UINT dpi, const RECT& suggested) {
  const int scale = ScaleForDpi(dpi);
  if (scale != scale_) Rescale(scale, {suggested.left, suggested.top});
  // The children follow, at their places in card pixels.
  for (Win32Window* window : desktop_.Windows()) {
    if (window->parent_ != this || window->scale_ == scale_) continue;
    const Rect bounds = window->Bounds();
    window->Rescale(scale_, {bounds.left * scale_, bounds.top * scale_});
  }
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // Nothing may unwind through the system's frames.
    return 0;
  }
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the client image covers everything
    case WM_SIZE:
      FitClientImage();
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      Mouse(message, lParam);
      return 0;
    case WM_SETCURSOR:
      if (SetCursorFor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE;
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(message, wParam)) return 0;
      break;
    case WM_CONTEXTMENU:
      // The keys that ask for it were handled as they went down; the right button opens the
      // menu itself.
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageA(window_, kActivated, 0, 0);
      break;
    case kActivated:
      if (handlers_.activate) handlers_.activate();
      return 0;
    case kDpiChangedMessage:
      DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (LRESULT brush = PanelColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) return brush;
      break;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace platform::win32
