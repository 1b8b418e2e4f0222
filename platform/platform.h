// Everything the card needs from a desktop. One object per process, made by the entry point
// (the Win32 desktop in the player, the headless desktop in tests and in the card tool) and
// handed to the card.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_services.h"
#include "platform/file_system.h"
#include "platform/geometry.h"
#include "platform/main_thread_alarm.h"
#include "platform/media_control.h"
#include "platform/popup_menu.h"
#include "platform/shell_services.h"
#include "platform/text_panel.h"
#include "platform/text_renderer.h"
#include "platform/window.h"
#include "platform/worker_thread.h"

namespace platform {

// The application-wide cursor, which overrides every window's own while it is not Default.
enum class ScreenCursor {
  Default,      // each window shows its own cursor
  Wait,         // the hourglass, while a command runs
  AppStarting,  // arrow with hourglass, while a program is being started
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Windows and controls. A text panel and a popup menu must not outlive their window.
  virtual std::unique_ptr<Window> MakeWindow(const WindowStyle& style) = 0;
  virtual std::unique_ptr<TextPanel> MakeTextPanel(Window& parent) = 0;
  virtual std::unique_ptr<PopupMenu> MakePopupMenu(Window& owner) = 0;

  // Services.
  virtual TextRenderer& Fonts() = 0;
  virtual MediaControl& Media() = 0;
  virtual ShellServices& Shell() = 0;
  virtual DialogServices& Dialogs() = 0;
  virtual FileSystem& Files() = 0;

  // The card cursor, slot 21 of the application's cursor table, which windows show with
  // CursorShape::CardCursor.
  // Puts the system's pointing hand into the slot.
  virtual void UseHandForCardCursor() = 0;
  // Loads a cursor file (.cur or .ani) into the slot. On failure the slot is left empty and
  // windows show the default arrow there; returns false.
  virtual bool LoadCardCursor(const std::string& path) = 0;
  virtual void SetScreenCursor(ScreenCursor cursor) = 0;

  virtual Size ScreenSize() = 0;
  // Bounds of the monitor that holds the window (the one nearest to it when it lies on none),
  // in screen coordinates. With a single screen that is the screen.
  virtual Rect MonitorBounds(const Window& window) {
    (void)window;
    const Size screen = ScreenSize();
    return {0, 0, screen.width, screen.height};
  }
  // The mouse position in screen coordinates.
  virtual Point CursorPos() = 0;

  // Milliseconds since the system started, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;

  // Runs what is pending (window messages, calls handed over by workers) and returns.
  virtual void ProcessMessages() = 0;
  // Runs until Quit is called or the main window is closed.
  virtual void RunMessageLoop() = 0;
  virtual void Quit() = 0;
  // Ends the process at once; nothing after the call runs.
  [[noreturn]] virtual void EndProgram(int exitCode) = 0;

  // Starts a thread running body.
  virtual std::unique_ptr<WorkerThread> StartWorker(std::function<void()> body) = 0;
  // Whether a worker may block on a mutex or condition variable while the main thread runs.
  // Where workers are fibers on the one thread (a page), they may wait only in Sleep.
  virtual bool WorkersCanBlock() const { return true; }
  // Runs call on the main thread and blocks the calling thread until it has run. Calls never
  // overlap one another or any event handler. Called on the main thread, runs call at once.
  virtual void InvokeOnMainThread(const std::function<void()>& call) = 0;
  // Makes due run on the main thread whenever untilDue says it is due, as a worker's call
  // handed over with InvokeOnMainThread would. Unless the desktop keeps the time in its own
  // message wait, a worker sleeps until then.
  virtual std::unique_ptr<MainThreadAlarm> StartAlarm(MainThreadAlarm::UntilDue untilDue,
                                                      std::function<void()> due);

  // Whether copies of the card can be sent to the desktop and to the Start menu. A browser page
  // has no Start menu, and a page made from a bare card block has no player part to copy.
  virtual bool CanSendToDesktop() { return true; }
  virtual bool CanSendToStartButton() { return true; }

  // The command-line arguments after the program name.
  virtual std::vector<std::string> CommandLineArguments() = 0;
  // Full path of the running program's file.
  virtual std::string ExecutablePath() = 0;
  // A number that tells this running program apart from others at the same time (the
  // application window's handle), used in temporary file names.
  virtual uint64_t ApplicationHandle() = 0;
};

}  // namespace platform
