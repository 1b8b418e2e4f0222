// The Win32 desktop. The thread that makes it is the main thread: it owns every window, runs
// the message loop and the calls that workers hand over. A hidden application window receives
// those calls and stands for the application (owner of message boxes, its handle in temporary
// file names).
#pragma once

#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "platform/win32/cursor_table.h"
#include "platform/win32/gdi_text_renderer.h"
#include "platform/win32/main_thread_calls.h"
#include "platform/win32/mci_media_control.h"
#include "platform/win32/stand_in_alarms.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_shell.h"

namespace platform::win32 {

class Win32Window;

class Win32Platform : public Platform {
 public:
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  std::unique_ptr<Window> MakeWindow(const WindowStyle& style) override;
  std::unique_ptr<TextPanel> MakeTextPanel(Window& parent) override;
  std::unique_ptr<PopupMenu> MakePopupMenu(Window& owner) override;

  TextRenderer& Fonts() override { return fonts_; }
  MediaControl& Media() override { return media_; }
  ShellServices& Shell() override { return shell_; }
  DialogServices& Dialogs() override { return dialogs_; }
  FileSystem& Files() override { return files_; }

  void UseHandForCardCursor() override { cursors_.UseHandForCardCursor(); }
  bool LoadCardCursor(const std::string& path) override { return cursors_.LoadCardCursor(path); }
  void SetScreenCursor(ScreenCursor cursor) override { cursors_.SetScreenCursor(cursor); }

  Size ScreenSize() override;
  Rect MonitorBounds(const Window& window) override;
  Point CursorPos() override;
  uint32_t TickCount() override { return GetTickCount(); }
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }

  void ProcessMessages() override;
  void RunMessageLoop() override;
  void Quit() override;
  [[noreturn]] void EndProgram(int exitCode) override;

  std::unique_ptr<WorkerThread> StartWorker(std::function<void()> body) override;
  void InvokeOnMainThread(const std::function<void()>& call) override;
  std::unique_ptr<MainThreadAlarm> StartAlarm(MainThreadAlarm::UntilDue untilDue, std::function<void()> due) override;

  std::vector<std::string> CommandLineArguments() override;
  std::string ExecutablePath() override;
  uint64_t ApplicationHandle() override { return reinterpret_cast<uintptr_t>(applicationWindow_); }

  // ---- For the desktop's own windows.
  CursorTable& Cursors() { return cursors_; }
  HWND ApplicationWindow() const { return applicationWindow_; }
  // Screen pixels per card pixel where the card is, which the screen's size and the mouse
  // position are divided by.
  int Scale() const;
  // The live window made as the main window, if any.
  Win32Window* MainWindow() const;
  void AddWindow(Win32Window* window) { windows_.push_back(window); }
  void RemoveWindow(Win32Window* window);
  // The live windows, oldest first.
  const std::vector<Win32Window*>& Windows() const { return windows_; }
  // Waits for the next message, making the alarms' calls as they come due meanwhile, and
  // dispatches it; false once the program is to end (Quit, or WM_QUIT from elsewhere), which
  // modal loops take as their end too.
  bool WaitAndDispatch();

 private:
  static LRESULT CALLBACK ApplicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Dispatch(MSG& message);

  DWORD mainThreadId_;
  bool comReady_ = false;
  HWND applicationWindow_ = nullptr;
  MainThreadCalls calls_;
  StandInAlarms alarms_;
  CursorTable cursors_;
  GdiTextRenderer fonts_;
  MciMediaControl media_;
  Win32Shell shell_;
  Win32Dialogs dialogs_{*this};
  Win32FileSystem files_;
  std::vector<Win32Window*> windows_;
  bool quit_ = false;
};

}  // namespace platform::win32
