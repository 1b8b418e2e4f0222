// The browser as the card's desktop. Windows are canvases on the page, the message panel a
// textarea, the menu and message boxes page elements, the sound an audio element; the page's
// host script (host_library.js) carries events in and pixels out and holds no card logic.
//
// The page has one thread and its script must never block, while the engine waits in modal
// loops and the frame clock runs on a worker thread. The engine is built with Asyncify: every
// wait ends in host_wait, which lets the browser run and resumes the engine when an event
// arrives or the time is up. Between messages the loop waits in host_idle instead, where the
// browser runs the clock's frames itself (IdleTurn) and resumes the engine only for what the
// loop must do. Workers are fibers on the same thread that run whenever the main fiber waits; a
// call a worker hands to the main thread runs on the main fiber at once.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/main_thread_alarms.h"
#include "platform/platform.h"
#include "platform/touch_gesture.h"
#include "platform/web/cooperative_worker.h"
#include "platform/web/web_dialogs.h"
#include "platform/web/web_file_system.h"
#include "platform/web/web_media_control.h"
#include "platform/web/web_shell.h"
#include "platform/web/web_text_renderer.h"

namespace platform::web {

class WebWindow;
class WebTextPanel;

class WebPlatform : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;

  std::unique_ptr<Window> MakeWindow(const WindowStyle& style) override;
  std::unique_ptr<TextPanel> MakeTextPanel(Window& parent) override;
  std::unique_ptr<PopupMenu> MakePopupMenu(Window& owner) override;

  TextRenderer& Fonts() override { return fonts_; }
  MediaControl& Media() override { return media_; }
  ShellServices& Shell() override { return shell_; }
  DialogServices& Dialogs() override { return dialogs_; }
  WebFileSystem& Files() override { return files_; }

  void UseHandForCardCursor() override;
  bool LoadCardCursor(const std::string& path) override;
  void SetScreenCursor(ScreenCursor cursor) override;

  Size ScreenSize() override { return screen_; }
  Point CursorPos() override;

  uint32_t TickCount() override;
  void Sleep(uint32_t milliseconds) override;

  void ProcessMessages() override;
  void RunMessageLoop() override;
  void Quit() override { quit_ = true; }
  [[noreturn]] void EndProgram(int exitCode) override;

  std::unique_ptr<WorkerThread> StartWorker(std::function<void()> body) override;
  bool WorkersCanBlock() const override { return false; }
  void InvokeOnMainThread(const std::function<void()>& call) override;
  // The page's waits keep the time: the frame clock needs no worker, and a card at rest
  // wakes nothing.
  std::unique_ptr<MainThreadAlarm> StartAlarm(MainThreadAlarm::UntilDue untilDue,
                                              std::function<void()> due) override;

  bool CanSendToDesktop() override { return hasPlayerPart_; }
  bool CanSendToStartButton() override { return false; }

  std::vector<std::string> CommandLineArguments() override { return {}; }
  std::string ExecutablePath() override { return executablePath_; }
  uint64_t ApplicationHandle() override { return 1; }

  // ---- For the page's entry point.
  void SetExecutablePath(std::string path) { executablePath_ = std::move(path); }
  void SetHasPlayerPart(bool has) { hasPlayerPart_ = has; }
  void SetPageSound(std::vector<uint8_t> mp3) { media_.SetPageSound(std::move(mp3)); }
  // Stops the clock at a moment (the test hook #at=MS); from then on only the main fiber's own
  // waits move it on, so waits still end.
  void FreezeClock(uint32_t now) { frozenClock_ = now; }
  // Whether the engine lets the browser show the card's first frame as soon as it is drawn,
  // before the rest of the start (sound, cursor, menu) runs; a page that stops the clock at a
  // moment shows that moment first instead.
  void SetPauseAtFirstFrame(bool pause) { pauseAtFirstFrame_ = pause; }

  // ---- For the desktop's own windows, menus and dialogs.
  int NewId() { return ++lastId_; }
  void AddWindow(int id, WebWindow* window) { windows_[id] = window; }
  void RemoveWindow(int id);
  void AddPanel(int id, WebTextPanel* panel) { panels_[id] = panel; }
  void RemovePanel(int id) { panels_.erase(id); }
  void Post(std::function<void()> task) { posted_.push_back(std::move(task)); }
  // The card window's pixels went to its canvas.
  void CardFramePut();
  // Runs messages and lets the browser run until done() holds.
  void WaitUntil(const std::function<bool()>& done);
  // Lets the browser run for at most the given milliseconds (negative: until an event), running
  // due workers first.
  void Yield(int32_t milliseconds);
  // While the message loop waits between messages (host_idle): runs the alarms that are due and
  // sends their pixels; returns how long the loop may wait on (negative: until an event), or
  // kWakeLoop when the loop must run (posted work, a paint, a worker or a held finger is due).
  int32_t IdleTurn();
  static constexpr int32_t kWakeLoop = -2;
  void PushModal(WebWindow* window) { modals_.push_back(window); }
  void PopModal() { modals_.pop_back(); }
  std::optional<int> TakeMenuChoice();
  bool TakeBoxClosed();
  // A Save As answer: the file written there next is handed to the browser as a download.
  void ExpectDownload(const std::string& path) { expectedDownload_ = path; }

 private:
  void DispatchHostEvents();
  // Yield's work before it lets the browser run; returns how long it may (as Yield's argument).
  int32_t RunDue(int32_t milliseconds);
  // How long the browser may run before anything is due, at most milliseconds (negative: no
  // limit), once the alarms have said theirs (alarm; negative: none).
  int32_t UntilDue(int32_t milliseconds, int64_t alarm) const;
  void FlushPixels();
  // The engine suspended: the only way to host_wait and host_idle, and never inside an idle turn.
  void Suspend(int32_t milliseconds, bool idle);
  void Dispatch(const int32_t* event);
  bool AcceptsInput(const WebWindow& window) const;
  // The browser's clock, which a held finger goes by even while the card's clock is frozen.
  static uint32_t BrowserTime();
  // The window that keys go to (0 when there is none).
  int ActiveWindowId() const;
  // The window of that id while it takes input, else null.
  WebWindow* InputWindow(int id);
  void MouseDown(int id, MouseButton button, int x, int y);
  void MouseMove(int id, int x, int y);
  void MouseUp(int id, MouseButton button, int x, int y);
  void ScreenChanged(Size size);
  void DeliverDownload();

  WebFileSystem files_;
  WebTextRenderer fonts_;
  WebMediaControl media_{files_};
  WebShell shell_;
  WebDialogs dialogs_{*this};

  Size screen_;
  std::string executablePath_;
  bool hasPlayerPart_ = true;
  std::optional<uint32_t> frozenClock_;
  bool pauseAtFirstFrame_ = true;
  bool firstFramePut_ = false;
  bool quit_ = false;
  bool inIdleTurn_ = false;
  std::exception_ptr idleTurnFault_;  // what an idle turn threw, for the message loop to throw
  int lastId_ = 0;
  std::map<int, WebWindow*> windows_;
  std::map<int, WebTextPanel*> panels_;
  std::vector<WebWindow*> modals_;
  std::deque<std::function<void()>> posted_;
  std::optional<int> menuChoice_;
  bool boxClosed_ = false;
  std::string expectedDownload_;
  TouchGesture touch_;
  FiberScheduler fibers_;
  MainThreadAlarms alarms_;
};

}  // namespace platform::web
