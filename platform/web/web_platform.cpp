#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/menu_key.h"
#include "platform/web/cursor_file.h"
#include "platform/web/host.h"
#include "platform/web/web_popup_menu.h"
#include "platform/web/web_text_panel.h"
#include "platform/web/web_window.h"

namespace platform::web {
namespace {

constexpr int kEventFields = 5;

// Codes other than 1 and 2 count as the left button.
MouseButton ButtonOf(int32_t code) {
  if (code == 1) return MouseButton::Right;
  if (code == 2) return MouseButton::Middle;
  return MouseButton::Left;
}

// Where a window of that length starting there lies whole in the room, if it fits at all.
int Inside(int start, int length, int room) { return std::max(0, std::min(start, room - length)); }

Size HostScreenSize() {
  int32_t size[2] = {0, 0};
  host_screen_size(size);
  return {size[0], size[1]};
}

}  // namespace

// The page size is read now because ScreenChanged works from the difference to it. Touch gestures
// come back through the same mouse methods as real mouse events, so they meet the same input
// checks. Workers are timed by TickCount and therefore follow a frozen clock.
WebPlatform::WebPlatform()
    : screen_(HostScreenSize()),
      touch_({[this](int id, MouseButton button, int x, int y) { MouseDown(id, button, x, y); },
              [this](int id, int x, int y) { MouseMove(id, x, y); },
              [this](int id, MouseButton button, int x, int y) { MouseUp(id, button, x, y); }}),
      fibers_([this] { return TickCount(); }) {}

WebPlatform::~WebPlatform() = default;

std::unique_ptr<Window> WebPlatform::MakeWindow(const WindowStyle& style) {
  return std::make_unique<WebWindow>(*this, style);
}

std::unique_ptr<TextPanel> WebPlatform::MakeTextPanel(Window& parent) {
  // The cast relies on the parent being a window from MakeWindow.
  return std::make_unique<WebTextPanel>(*this, static_cast<WebWindow&>(parent).Id());
}

std::unique_ptr<PopupMenu> WebPlatform::MakePopupMenu(Window&) { return std::make_unique<WebPopupMenu>(*this); }

void WebPlatform::UseHandForCardCursor() { host_card_cursor(0, nullptr, 0, 0, 0); }

// On failure the card gets the empty cursor, shown as the arrow, not the one it had before.
bool WebPlatform::LoadCardCursor(const std::string& path) {
  std::vector<uint8_t> file;
  std::optional<CursorImage> image;
  if (files_.ReadWholeFile(path, file)) image = CursorImageOf(file);
  if (!image) {
    host_card_cursor(2, nullptr, 0, 0, 0);
    return false;
  }
  host_card_cursor(1, image->bytes.data(), static_cast<int32_t>(image->bytes.size()), image->hotX, image->hotY);
  return true;
}

// The enum's number crosses unchanged, so its order must match the kinds host_screen_cursor takes.
void WebPlatform::SetScreenCursor(ScreenCursor cursor) { host_screen_cursor(static_cast<int32_t>(cursor)); }

Point WebPlatform::CursorPos() {
  int32_t position[2] = {0, 0};
  host_cursor_pos(position);
  return {position[0], position[1]};
}

uint32_t WebPlatform::BrowserTime() {
  // Going through 64 bits makes the count wrap at 2^32 milliseconds, about 49.7 days; a double too
  // large for 32 bits has no defined direct conversion.
  return static_cast<uint32_t>(static_cast<uint64_t>(std::floor(host_now())));
}

uint32_t WebPlatform::TickCount() {
  if (frozenClock_) return *frozenClock_;
  return BrowserTime();
}

void WebPlatform::Sleep(uint32_t milliseconds) {
  // A worker sleeps by itself, so the main flow goes on meanwhile.
  if (CooperativeWorker* worker = fibers_.Current()) {
    worker->SleepFor(milliseconds);
    return;
  }
  // A frozen clock moves by exactly the time asked for, without really waiting; Yield then runs
  // whatever has become due.
  if (frozenClock_) {
    *frozenClock_ += milliseconds;
    Yield(0);
    return;
  }
  // The sum may wrap. The signed difference still comes out right: from 0xFFFFFFF0, a sleep of 32
  // ends at 0x10, and 0x10 minus 0xFFFFFFF0 is 32.
  const uint32_t end = TickCount() + milliseconds;
  do {
    // Yield may return early, so the loop asks again for what remains. Host events and posted
    // tasks are not handled during the sleep; they wait for ProcessMessages.
    Yield(static_cast<int32_t>(end - TickCount()));
  } while (static_cast<int32_t>(end - TickCount()) > 0);
}

void WebPlatform::ProcessMessages() {
  while (!posted_.empty()) {
    std::function<void()> task = std::move(posted_.front());
    posted_.pop_front();
    task();
  }
  DispatchHostEvents();
  touch_.RunDue(BrowserTime());
  // A paint handler may close or open windows: the next one is looked up afresh each time. (A
  // copy of the list would be a local to destroy, which makes every call here a trip through
  // the page's exception glue.)
  for (auto next = windows_.begin(); next != windows_.end();) {
    const int id = next->first;
    next->second->DeliverPaint();
    next = windows_.upper_bound(id);
  }
  FlushPixels();
  DeliverDownload();
}

void WebPlatform::FlushPixels() {
  for (const auto& [id, window] : windows_) window->FlushPixels();
}

void WebPlatform::CardFramePut() {
  if (firstFramePut_) return;
  firstFramePut_ = true;
  // Only the browser runs in this pause: no event, worker or alarm of the engine's.
  if (pauseAtFirstFrame_ && !fibers_.Current()) Suspend(0, false);
}

void WebPlatform::RunMessageLoop() {
  quit_ = false;
  while (!quit_) {
    ProcessMessages();
    if (quit_) break;
    const int32_t wait = RunDue(-1);
    // Between messages the browser runs the frame clock's alarms itself (IdleTurn), so that a
    // frame costs no resumption of the suspended engine; not on a worker's fiber, nor before
    // the pause at the first frame, which suspends the engine from a flush.
    Suspend(wait, !fibers_.Current() && (firstFramePut_ || !pauseAtFirstFrame_));
    if (idleTurnFault_) std::rethrow_exception(std::exchange(idleTurnFault_, nullptr));
  }
}

void WebPlatform::EndProgram(int exitCode) {
  host_end(exitCode);
  // The page stays; the engine never runs again.
  for (;;) Suspend(-1, false);
}

std::unique_ptr<WorkerThread> WebPlatform::StartWorker(std::function<void()> body) {
  return fibers_.Start(std::move(body));
}

void WebPlatform::InvokeOnMainThread(const std::function<void()>& call) {
  // A worker hands the call over to the main flow; the main flow simply makes it.
  if (CooperativeWorker* worker = fibers_.Current()) {
    worker->HandOver(call);
  } else {
    call();
  }
}

std::unique_ptr<MainThreadAlarm> WebPlatform::StartAlarm(MainThreadAlarm::UntilDue untilDue,
                                                        std::function<void()> due) {
  return alarms_.Start(std::move(untilDue), std::move(due));
}

// Both lists hold plain pointers, so a window must be taken out before it is gone. It must still
// be alive here, since its Id is read from modals_.
void WebPlatform::RemoveWindow(int id) {
  windows_.erase(id);
  modals_.erase(std::remove_if(modals_.begin(), modals_.end(), [id](WebWindow* w) { return w->Id() == id; }),
                modals_.end());
}

// Holds the caller while the program keeps running, as for an open message box. The condition is
// tested after the messages and before the wait, so an answer that is already there causes no
// delay. quit_ is not looked at; only done ends the wait.
void WebPlatform::WaitUntil(const std::function<bool()>& done) {
  for (;;) {
    ProcessMessages();
    if (done()) return;
    Yield(-1);
  }
}

void WebPlatform::Yield(int32_t milliseconds) { Suspend(RunDue(milliseconds), false); }

int32_t WebPlatform::RunDue(int32_t milliseconds) {
  FlushPixels();
  fibers_.RunDue();
  const int64_t alarm = alarms_.RunDue();
  FlushPixels();
  return UntilDue(milliseconds, alarm);
}

int32_t WebPlatform::UntilDue(int32_t milliseconds, int64_t alarm) const {
  // Posted tasks run with the next messages: wait no longer than it takes the browser to turn.
  int32_t wait = posted_.empty() ? milliseconds : 0;
  if (!frozenClock_) {
    const int32_t worker = fibers_.UntilNext();
    if (worker >= 0 && (wait < 0 || worker < wait)) wait = worker;
    if (alarm >= 0 && (wait < 0 || alarm < wait)) wait = static_cast<int32_t>(alarm);
  }
  const int64_t held = touch_.UntilHeld(BrowserTime());
  if (held >= 0 && (wait < 0 || held < wait)) wait = static_cast<int32_t>(held);
  return wait;
}

int32_t WebPlatform::IdleTurn() {
  int64_t alarm = -1;
  inIdleTurn_ = true;
  try {
    alarm = alarms_.RunDue();
    FlushPixels();
  } catch (...) {
    // It goes on in the message loop, as if the loop had run the turn itself.
    idleTurnFault_ = std::current_exception();
  }
  inIdleTurn_ = false;
  if (idleTurnFault_) return kWakeLoop;
  const int32_t wait = UntilDue(-1, alarm);
  const bool paint = std::any_of(windows_.begin(), windows_.end(),
                                 [](const auto& each) { return each.second->PaintPending(); });
  return quit_ || paint || wait == 0 ? kWakeLoop : wait;
}

void WebPlatform::Suspend(int32_t milliseconds, bool idle) {
  // A wait inside an idle turn would suspend the engine a second time, over the loop's own
  // suspended stack: a fault of the engine, never of a card, so it ends the engine.
  if (inIdleTurn_) std::abort();
  if (idle) {
    host_idle(this, milliseconds);
  } else {
    host_wait(milliseconds);
  }
}

// Hands the choice out once. Nothing means no answer yet, whereas 0 means the menu was dismissed.
std::optional<int> WebPlatform::TakeMenuChoice() {
  std::optional<int> choice = menuChoice_;
  menuChoice_.reset();
  return choice;
}

bool WebPlatform::TakeBoxClosed() {
  const bool closed = boxClosed_;
  boxClosed_ = false;
  return closed;
}

void WebPlatform::DispatchHostEvents() {
  // Local, because a handler may wait on a dialog and so come back into this loop while the outer
  // event is still being handled.
  int32_t event[kEventFields];
  while (host_next_event(event)) Dispatch(event);
}

bool WebPlatform::AcceptsInput(const WebWindow& window) const {
  // While a modal window is open the others are disabled, as on the desktop.
  if (modals_.empty()) return true;
  const Window* top = modals_.back();
  // The topmost modal window accepts input, as do the windows below it in the parent chain. A
  // modal window underneath it does not, unless it is its descendant.
  for (const Window* w = &window; w; w = w->Parent()) {
    if (w == top) return true;
  }
  return false;
}

void WebPlatform::Dispatch(const int32_t* event) {
  const auto type = static_cast<HostEventType>(event[0]);
  // These events carry no window id in event[1], so they must be finished before the lookup below.
  switch (type) {
    case HostEventType::MenuChosen:
      menuChoice_ = event[1];
      return;
    case HostEventType::BoxClosed:
      boxClosed_ = true;
      return;
    case HostEventType::ScreenSize:
      ScreenChanged({event[1], event[2]});
      return;
    default:
      break;
  }
  auto found = windows_.find(type == HostEventType::KeyDown ? ActiveWindowId() : event[1]);
  // The window may have closed while its event was waiting.
  if (found == windows_.end()) return;
  WebWindow& window = *found->second;
  WindowHandlers& handlers = window.Handlers();
  switch (type) {
    case HostEventType::Paint:
      // The paint itself comes later, when ProcessMessages has emptied the event queue.
      window.Invalidate();
      break;
    case HostEventType::MouseDown:
      MouseDown(event[1], ButtonOf(event[2]), event[3], event[4]);
      break;
    case HostEventType::MouseMove:
      MouseMove(event[1], event[2], event[3]);
      break;
    case HostEventType::MouseUp:
      MouseUp(event[1], ButtonOf(event[2]), event[3], event[4]);
      break;
    case HostEventType::TouchDown:
      // Only the start of a touch is checked here. Moves and lifts always pass on, so that a
      // gesture can end even if a modal window has opened meanwhile; the mouse calls made from it
      // are checked in InputWindow.
      if (AcceptsInput(window)) touch_.Down(event[1], event[2], event[3], BrowserTime());
      break;
    case HostEventType::TouchMove:
      touch_.Move(event[2], event[3]);
      break;
    case HostEventType::TouchUp:
      touch_.Up(event[2], event[3]);
      break;
    case HostEventType::KeyDown:
      if (!AcceptsInput(window)) break;
      // A menu key never reaches keyDown, even when the window has no menuKey handler.
      if (IsMenuKey(event[2], event[3] != 0)) {
        if (handlers.menuKey) handlers.menuKey();
      } else if (handlers.keyDown) {
        handlers.keyDown(event[2]);
      }
      break;
    case HostEventType::Close:
      if (AcceptsInput(window)) window.Close();
      break;
    default:
      break;
  }
}

int WebPlatform::ActiveWindowId() const {
  // Keys go to the window the desktop would have active: the open modal one, else the card.
  if (!modals_.empty()) return modals_.back()->Id();
  for (const auto& [id, window] : windows_) {
    if (window->Style().mainWindow) return id;
  }
  return 0;
}

// Takes an id, not a pointer, because a touch may turn into a mouse call later, when its window is
// gone or disabled. Null covers both cases.
WebWindow* WebPlatform::InputWindow(int id) {
  auto found = windows_.find(id);
  if (found == windows_.end() || !AcceptsInput(*found->second)) return nullptr;
  return found->second;
}

void WebPlatform::MouseDown(int id, MouseButton button, int x, int y) {
  WebWindow* window = InputWindow(id);
  if (window && window->Handlers().mouseDown) window->Handlers().mouseDown(button, x, y);
}

void WebPlatform::MouseMove(int id, int x, int y) {
  WebWindow* window = InputWindow(id);
  if (window && window->Handlers().mouseMove) window->Handlers().mouseMove(x, y);
}

void WebPlatform::MouseUp(int id, MouseButton button, int x, int y) {
  WebWindow* window = InputWindow(id);
  if (window && window->Handlers().mouseUp) window->Handlers().mouseUp(button, x, y);
}

// The page changed size (a turned phone, full screen): top-level windows keep their place
// relative to the middle of the page, as far as they stay whole on it, and the backdrop covers
// the new page.
void WebPlatform::ScreenChanged(Size size) {
  // Half the growth is how far the middle moves: from 800 to 1000 wide, dx is 100 and a window at
  // 300 goes to 400. This has to be computed before screen_ takes the new size.
  const int dx = (size.width - screen_.width) / 2, dy = (size.height - screen_.height) / 2;
  screen_ = size;
  for (const auto& [id, window] : windows_) {
    if (window->Parent()) continue;
    Rect bounds = window->Bounds();
    if (!window->Style().mainWindow && window->Style().kind == WindowKind::Borderless) {
      bounds = {0, 0, size.width, size.height};
    } else {
      // On a page 400 wide, a window 250 wide that would land at 400 is drawn back to 150. One 500
      // wide does not fit and starts at 0.
      const int left = Inside(bounds.left + dx, bounds.Width(), size.width);
      const int top = Inside(bounds.top + dy, bounds.Height(), size.height);
      bounds = {left, top, left + bounds.Width(), top + bounds.Height()};
    }
    window->SetBounds(bounds);
  }
}

void WebPlatform::DeliverDownload() {
  // Tried on every ProcessMessages pass until the file appears. It is sent as soon as it exists,
  // so its writer must finish it before messages are processed again.
  if (expectedDownload_.empty() || !files_.FileExists(expectedDownload_)) return;
  std::vector<uint8_t> bytes;
  if (files_.ReadWholeFile(expectedDownload_, bytes)) {
    // "/downloads/card.scr" gives "card.scr".
    const std::string name = expectedDownload_.substr(expectedDownload_.rfind('/') + 1);
    host_download(name.data(), static_cast<int32_t>(name.size()), bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  // The copy and the expectation go even when reading failed, so each expected download is tried
  // once.
  files_.RemoveFile(expectedDownload_);
  expectedDownload_.clear();
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE int32_t vellumio_idle_turn(void* desktop) {
  return static_cast<platform::web::WebPlatform*>(desktop)->IdleTurn();
}
