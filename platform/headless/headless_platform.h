// The in-memory desktop: windows, controls and menus keep their state for tests and for the
// card tool's renders; time, screen, mouse, dialog answers and menu choices are set by the
// caller; shell hand-offs are recorded. Text is drawn with real fonts.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/freetype_text_renderer.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/headless/headless_file_system.h"
#include "platform/headless/headless_media_control.h"
#include "platform/headless/headless_popup_menu.h"
#include "platform/headless/headless_shell.h"
#include "platform/headless/headless_text_panel.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/main_thread_queue.h"
#include "platform/headless/tick_clock.h"
#include "platform/platform.h"

namespace platform::headless {

// What the card cursor slot holds.
struct CardCursorState {
  enum class Kind { Hand, Custom, Empty };
  Kind kind = Kind::Hand;
  std::string path;  // the file a custom cursor came from
};

class HeadlessPlatform : public Platform {
 public:
  // The thread that makes the desktop is its main thread. Everything the desktop made
  // (windows, panels, menus, workers) must be gone before it.
  HeadlessPlatform();
  ~HeadlessPlatform() override;

  std::unique_ptr<Window> MakeWindow(const WindowStyle& style) override;
  std::unique_ptr<TextPanel> MakeTextPanel(Window& parent) override;
  std::unique_ptr<PopupMenu> MakePopupMenu(Window& owner) override;

  TextRenderer& Fonts() override { return fonts_; }
  MediaControl& Media() override { return media_; }
  ShellServices& Shell() override { return shell_; }
  DialogServices& Dialogs() override { return dialogs_; }
  FileSystem& Files() override { return files_; }

  void UseHandForCardCursor() override { cardCursor_ = {CardCursorState::Kind::Hand, {}}; }
  // Accepts a file that starts like a cursor (.cur) or an animated cursor (RIFF ACON).
  bool LoadCardCursor(const std::string& path) override;
  void SetScreenCursor(ScreenCursor cursor) override { screenCursor_ = cursor; }

  Size ScreenSize() override { return screenSize_; }
  Rect MonitorBounds(const Window& window) override {
    return monitorBounds_ ? *monitorBounds_ : Platform::MonitorBounds(window);
  }
  Point CursorPos() override { return cursorPos_; }

  uint32_t TickCount() override { return clock_.Now(); }
  // On the main thread time passes at once: the clock moves on by the given milliseconds. On
  // other threads it waits that long in real time and leaves the clock alone, so a polling
  // worker never moves the test's clock.
  void Sleep(uint32_t milliseconds) override;

  // Runs the calls handed over by workers and the posted tasks, then the pending paints.
  void ProcessMessages() override;
  // Runs until Quit, or until nothing is queued and no worker is alive to queue anything.
  void RunMessageLoop() override;
  void Quit() override { quit_ = true; }
  // Ends the test process (use a death test).
  [[noreturn]] void EndProgram(int exitCode) override;

  std::unique_ptr<WorkerThread> StartWorker(std::function<void()> body) override;
  void InvokeOnMainThread(const std::function<void()>& call) override;

  std::vector<std::string> CommandLineArguments() override { return arguments_; }
  std::string ExecutablePath() override { return executablePath_; }
  uint64_t ApplicationHandle() override { return applicationHandle_; }

  // ---- Settings and records for tests and the card tool.
  TickClock& Clock() { return clock_; }
  HeadlessMediaControl& HeadlessMedia() { return media_; }
  HeadlessShell& HeadlessShellServices() { return shell_; }
  HeadlessDialogs& HeadlessDialogServices() { return dialogs_; }

  void SetScreenSize(Size size) { screenSize_ = size; }
  // One monitor of several, which holds every window; without it, the screen.
  void SetMonitorBounds(Rect bounds) { monitorBounds_ = bounds; }
  void SetCursorPos(Point position) { cursorPos_ = position; }
  void SetCommandLineArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
  void SetExecutablePath(std::string path) { executablePath_ = std::move(path); }
  void SetApplicationHandle(uint64_t handle) { applicationHandle_ = handle; }

  const CardCursorState& CardCursor() const { return cardCursor_; }
  ScreenCursor CurrentScreenCursor() const { return screenCursor_; }
  bool QuitRequested() const { return quit_; }

  // Live windows from the bottom of the z-order to the top.
  const std::vector<HeadlessWindow*>& Windows() const { return windows_; }
  HeadlessWindow* MainWindow() const;
  HeadlessWindow* CapturedWindow() const { return captured_; }

  // The next popup menu shown picks this item (nothing: the user dismisses it). Without a
  // scripted choice a menu is dismissed.
  void ScriptMenuChoice(std::optional<int> id) { menuChoices_.push_back(id); }
  const std::vector<MenuShowRecord>& MenuShows() const { return menuShows_; }

  // What the user does while the next modal window is open, right after it was shown and
  // activated. A modal window still open when nothing is left to do is closed by its close box.
  void ScriptModal(std::function<void(HeadlessWindow&)> action) { modalScripts_.push_back(std::move(action)); }

  // A task run on the main thread the next time messages are processed, like a posted message.
  void Post(std::function<void()> task) { queue_.Post(std::move(task)); }
  // Blocks until a worker has handed over a call (or a task was posted), or the timeout passes.
  bool WaitForPendingCall(std::chrono::milliseconds timeout) { return queue_.WaitUntilPending(timeout); }
  size_t PendingCalls() const { return queue_.Pending(); }
  // Runs the calls and tasks queued now; returns how many ran.
  size_t RunPendingCalls() { return queue_.RunPending(); }

  // ---- For the desktop's own windows and menus.
  void AddWindow(HeadlessWindow* window) { windows_.push_back(window); }
  void RemoveWindow(HeadlessWindow* window);
  void Raise(HeadlessWindow* window);
  void SetCaptured(HeadlessWindow* window) { captured_ = window; }
  std::optional<int> RecordMenuShow(MenuShowRecord record);
  std::function<void(HeadlessWindow&)> TakeModalScript();
  // True when processing messages now would do something.
  bool HasPendingWork() const;

 private:
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  std::thread::id mainThread_;
  TickClock clock_;
  MainThreadQueue queue_;
  std::atomic<int> liveWorkers_{0};
  FreeTypeTextRenderer fonts_;
  HeadlessMediaControl media_{clock_};
  HeadlessShell shell_;
  HeadlessDialogs dialogs_;
  HeadlessFileSystem files_;

  Size screenSize_{1024, 768};
  std::optional<Rect> monitorBounds_;
  Point cursorPos_;
  std::vector<std::string> arguments_;
  std::string executablePath_;
  uint64_t applicationHandle_ = 1;
  CardCursorState cardCursor_;
  ScreenCursor screenCursor_ = ScreenCursor::Default;
  bool quit_ = false;

  std::vector<HeadlessWindow*> windows_;
  HeadlessWindow* captured_ = nullptr;
  std::deque<std::optional<int>> menuChoices_;
  std::vector<MenuShowRecord> menuShows_;
  std::deque<std::function<void(HeadlessWindow&)>> modalScripts_;
};

}  // namespace platform::headless
