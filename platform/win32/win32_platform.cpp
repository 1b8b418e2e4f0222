#include "platform/win32/win32_platform.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdlib>

#include "platform/win32/command_line.h"
#include "platform/win32/dpi_scale.h"
#include "platform/win32/win32_popup_menu.h"
#include "platform/win32/win32_text_panel.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_worker.h"

namespace platform::win32 {
namespace {

constexpr const char* kApplicationClass = "VellumioApplication";

}  // namespace

// Must run on the thread that will pump messages: the application window receives its messages
// there, and the id taken here decides whether InvokeOnMainThread calls directly or hands over.
Win32Platform::Win32Platform() : mainThreadId_(GetCurrentThreadId()) {
  // The shell's hand-offs and the imaging codec are COM; both want a single-threaded apartment.
  comReady_ = SUCCEEDED(CoInitialize(nullptr));
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  HINSTANCE instance = GetModuleHandleA(nullptr);
  Win32Window::RegisterWindowClass(instance);
  WNDCLASSEXA applicationClass{};
  applicationClass.cbSize = sizeof applicationClass;
  applicationClass.lpfnWndProc = ApplicationProcedure;
  applicationClass.hInstance = instance;
  applicationClass.lpszClassName = kApplicationClass;
  RegisterClassExA(&applicationClass);
  applicationWindow_ =
      CreateWindowExA(0, kApplicationClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  // Messages sent during CreateWindowExA come before this pointer is set, hence the null checks in
  // ApplicationProcedure.
  SetWindowLongPtrA(applicationWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  calls_.SetTarget(applicationWindow_);
  alarms_.SetTarget(applicationWindow_);
}

Win32Platform::~Win32Platform() {
  // The pointer is cleared first, so messages that arrive during DestroyWindow no longer reach an
  // object being torn down.
  if (applicationWindow_) {
    SetWindowLongPtrA(applicationWindow_, GWLP_USERDATA, 0);
    DestroyWindow(applicationWindow_);
  }
  // CoInitialize also succeeds when the apartment already existed, and that too must be balanced;
  // a failed call must not be.
  if (comReady_) CoUninitialize();
}

// Since calls and alarms arrive as window messages, they also run while a loop of Windows' own,
// such as a menu's or message box's, does the pumping.
LRESULT CALLBACK Win32Platform::ApplicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MainThreadCalls::kMessage) {
    if (auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
      self->calls_.RunPending();
    }
    return 0;
  }
  if (message == WM_TIMER && wParam == StandInAlarms::kTimer) {
    if (auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
      self->alarms_.RunDue();
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

std::unique_ptr<Window> Win32Platform::MakeWindow(const WindowStyle& style) {
  return std::make_unique<Win32Window>(*this, style);
}

std::unique_ptr<TextPanel> Win32Platform::MakeTextPanel(Window& parent) {
  // The cast is unchecked: the parent must be a Win32Window.
  return std::make_unique<Win32TextPanel>(static_cast<Win32Window&>(parent), fonts_);
}

std::unique_ptr<PopupMenu> Win32Platform::MakePopupMenu(Window& owner) {
  return std::make_unique<Win32PopupMenu>(static_cast<Win32Window&>(owner));
}

// Follows the main window; while there is none, the scale comes from the DPI obtained without a
// window.
int Win32Platform::Scale() const {
  if (const Win32Window* card = MainWindow()) return card->Scale();
  return ScaleForDpi(WindowDpi(nullptr));
}

Size Win32Platform::ScreenSize() {
  const int scale = Scale();
  return {CoveringCardPixels(GetSystemMetrics(SM_CXSCREEN), scale),
          CoveringCardPixels(GetSystemMetrics(SM_CYSCREEN), scale)};
}

Rect Win32Platform::MonitorBounds(const Window& window) {
  const auto& shown = static_cast<const Win32Window&>(window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(shown.Handle(), MONITOR_DEFAULTTONEAREST), &monitor)) {
    return Platform::MonitorBounds(window);
  }
  const RECT& r = monitor.rcMonitor;
  const int scale = shown.Scale();
  // On a monitor left of or above the primary one, these coordinates are negative.
  const int left = ToCardPixels(r.left, scale), top = ToCardPixels(r.top, scale);
  return {left, top, left + CoveringCardPixels(r.right - r.left, scale),
          top + CoveringCardPixels(r.bottom - r.top, scale)};
}

Point Win32Platform::CursorPos() {
  POINT position{};
  GetCursorPos(&position);
  const int scale = Scale();
  return {ToCardPixels(position.x, scale), ToCardPixels(position.y, scale)};
}

// WM_QUIT belongs to no window, so it is noted in the flag instead of dispatched.
void Win32Platform::Dispatch(MSG& message) {
  if (message.message == WM_QUIT) {
    quit_ = true;
    return;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

// Empties the queue without waiting. A WM_QUIT does not stop it: the remaining messages are still
// dispatched, and the flag ends the message loop later.
void Win32Platform::ProcessMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
  alarms_.RunDue();
}

bool Win32Platform::WaitAndDispatch() {
  if (quit_) return false;
  MSG message;
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    alarms_.SetStandIn(false);
    for (;;) {
      const int64_t wait = alarms_.RunDue();
      // A wait of 250 sleeps at most 250 ms; a negative one means no time limit.
      // MWMO_INPUTAVAILABLE also wakes for input already seen but still queued, which the wait
      // would otherwise sleep through.
      const DWORD woken = MsgWaitForMultipleObjectsEx(0, nullptr, wait < 0 ? INFINITE : static_cast<DWORD>(wait),
                                                      QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      // A wait that timed out saw no message: the next alarm is due.
      if (woken != WAIT_TIMEOUT && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) break;
    }
    alarms_.SetStandIn(true);
  }
  Dispatch(message);
  return !quit_;
}

void Win32Platform::RunMessageLoop() {
  while (WaitAndDispatch()) {
  }
  // Cleared so that a later loop can run; left set, WaitAndDispatch would return false at once.
  quit_ = false;
}

void Win32Platform::Quit() {
  quit_ = true;
  PostMessageA(applicationWindow_, WM_NULL, 0, 0);  // wakes a loop waiting for a message
}

// Static objects are destroyed on the way out, but locals still on the stack are not.
void Win32Platform::EndProgram(int exitCode) { std::exit(exitCode); }

std::unique_ptr<WorkerThread> Win32Platform::StartWorker(std::function<void()> body) {
  return std::make_unique<Win32Worker>(std::move(body), calls_, mainThreadId_);
}

void Win32Platform::InvokeOnMainThread(const std::function<void()>& call) {
  if (GetCurrentThreadId() == mainThreadId_) {
    call();
  } else {
    calls_.Invoke(call);
  }
}

std::unique_ptr<MainThreadAlarm> Win32Platform::StartAlarm(MainThreadAlarm::UntilDue untilDue,
                                                           std::function<void()> due) {
  return alarms_.Start(std::move(untilDue), std::move(due));
}

std::vector<std::string> Win32Platform::CommandLineArguments() {
  std::vector<std::string> arguments = ProcessArguments();
  // Drops the program's own name; the check matters because erasing from an empty vector is
  // undefined.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

std::string Win32Platform::ExecutablePath() { return ProgramFilePath(); }

Win32Window* Win32Platform::MainWindow() const {
  for (Win32Window* window : windows_) {
    if (window->IsMainWindow()) return window;
  }
  return nullptr;
}

// A window that is not in the list leaves it unchanged.
void Win32Platform::RemoveWindow(Win32Window* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

}  // namespace platform::win32
