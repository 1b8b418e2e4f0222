/*
 * Makes the windows, panels, menus and workers of the in-memory desktop and runs the work they
 * leave behind. Calls from workers and posted tasks gather in queue_, and ProcessMessages runs
 * them before it delivers paints, so a paint shows what those calls changed. RunMessageLoop
 * repeats this until Quit, or until nothing is pending and liveWorkers_ is zero. windows_ holds
 * plain pointers from bottom to top, so a window has to leave the list before it dies.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/headless/headless_worker.h"

namespace platform::headless {

HeadlessPlatform::HeadlessPlatform() : mainThread_(std::this_thread::get_id()) {}

HeadlessPlatform::~HeadlessPlatform() = default;

std::unique_ptr<Window> HeadlessPlatform::MakeWindow(const WindowStyle& style) {
  return std::make_unique<HeadlessWindow>(*this, style);
}

std::unique_ptr<TextPanel> HeadlessPlatform::MakeTextPanel(Window& parent) {
  // The parent has to be a HeadlessWindow, as static_cast does not check it.
  return std::make_unique<HeadlessTextPanel>(static_cast<HeadlessWindow&>(parent), fonts_);
}

std::unique_ptr<PopupMenu> HeadlessPlatform::MakePopupMenu(Window&) {
  return std::make_unique<HeadlessPopupMenu>(*this);
}

bool HeadlessPlatform::LoadCardCursor(const std::string& path) {
  std::vector<uint8_t> head(12);
  auto file = files_.OpenForReading(path);
  // A file that cannot be opened counts as 0 bytes read and so fails both size tests below.
  size_t size = file ? file->ReadAt(0, head.data(), head.size()) : 0;
  // A .cur file begins with two little-endian words, 0 and then type 2; an icon has type 1 and is
  // turned down.
  const bool cursorFile = size >= 4 && head[0] == 0 && head[1] == 0 && head[2] == 2 && head[3] == 0;
  const bool animatedCursor = size >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 &&
                              std::memcmp(head.data() + 8, "ACON", 4) == 0;
  if (cursorFile || animatedCursor) {
    cardCursor_ = {CardCursorState::Kind::Custom, path};
    return true;
  }
  // A failed load also drops the cursor set before, rather than keeping it.
  cardCursor_ = {CardCursorState::Kind::Empty, {}};
  return false;
}

void HeadlessPlatform::Sleep(uint32_t milliseconds) {
  if (IsMainThread()) {
    clock_.Advance(milliseconds);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

void HeadlessPlatform::ProcessMessages() {
  queue_.RunPending();
  // A paint handler may close or open windows; go by a copy of the list.
  std::vector<HeadlessWindow*> windows = windows_;
  for (HeadlessWindow* window : windows) {
    // A window removed by an earlier handler is no longer in windows_, so its copied pointer is
    // not followed. One opened meanwhile waits for the next round.
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) window->DeliverPaint();
  }
}

void HeadlessPlatform::RunMessageLoop() {
  // A Quit from before the loop started does not end it.
  quit_ = false;
  while (!quit_) {
    ProcessMessages();
    if (quit_) break;
    if (!HasPendingWork()) {
      if (liveWorkers_.load() == 0) break;
      // The last worker may finish without queueing anything, so the worker count is a second
      // reason to stop waiting.
      queue_.WaitForWorkOr([this] { return liveWorkers_.load() == 0; });
    }
  }
}

void HeadlessPlatform::EndProgram(int exitCode) { std::exit(exitCode); }

std::unique_ptr<WorkerThread> HeadlessPlatform::StartWorker(std::function<void()> body) {
  return std::make_unique<HeadlessWorker>(std::move(body), queue_, mainThread_, liveWorkers_);
}

void HeadlessPlatform::InvokeOnMainThread(const std::function<void()>& call) {
  if (IsMainThread()) {
    call();
  } else {
    queue_.Invoke(call);
  }
}

HeadlessWindow* HeadlessPlatform::MainWindow() const {
  for (HeadlessWindow* window : windows_) {
    if (window->Style().mainWindow) return window;
  }
  return nullptr;
}

void HeadlessPlatform::RemoveWindow(HeadlessWindow* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  if (captured_ == window) captured_ = nullptr;
}

void HeadlessPlatform::Raise(HeadlessWindow* window) {
  auto found = std::find(windows_.begin(), windows_.end(), window);
  // Moves the window to the top and keeps the order of the others: raising B in A, B, C gives A,
  // C, B.
  if (found != windows_.end()) std::rotate(found, found + 1, windows_.end());
}

std::optional<int> HeadlessPlatform::RecordMenuShow(MenuShowRecord record) {
  menuShows_.push_back(std::move(record));
  if (menuChoices_.empty()) return std::nullopt;
  std::optional<int> choice = menuChoices_.front();
  menuChoices_.pop_front();
  return choice;
}

std::function<void(HeadlessWindow&)> HeadlessPlatform::TakeModalScript() {
  if (modalScripts_.empty()) return {};
  // The script leaves the deque before it runs, so a modal window opened from within it takes the
  // next one.
  auto script = std::move(modalScripts_.front());
  modalScripts_.pop_front();
  return script;
}

bool HeadlessPlatform::HasPendingWork() const {
  return queue_.Runnable() > 0 ||
         std::any_of(windows_.begin(), windows_.end(), [](const HeadlessWindow* w) { return w->PaintPending(); });
}

}  // namespace platform::headless
