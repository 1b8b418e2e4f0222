#include "platform/win32/main_thread_calls.h"

#include <system_error>

namespace platform::win32 {

MainThreadCalls::MainThreadCalls() : pending_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

MainThreadCalls::~MainThreadCalls() { CloseHandle(pending_); }

namespace {

// Each worker waits on one event of its own for all its calls: a frame clock hands a call over
// many times a second, and every event made and closed is a trip to the system.
class DoneEvent {
 public:
  DoneEvent() : event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
  ~DoneEvent() {
    if (event_) CloseHandle(event_);
  }
  DoneEvent(const DoneEvent&) = delete;
  DoneEvent& operator=(const DoneEvent&) = delete;
  HANDLE Handle() const { return event_; }

 private:
  HANDLE event_;
};

}  // namespace

void MainThreadCalls::Invoke(const std::function<void()>& call) {
  thread_local DoneEvent doneEvent;
  HANDLE done = doneEvent.Handle();
  if (!done) throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
  std::exception_ptr error;
  bool mainWaits = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({&call, &error, done});
    mainWaits = mainWaits_;
  }
  if (mainWaits) SetEvent(pending_);
  PostMessageA(target_, kMessage, 0, 0);
  WaitForSingleObject(done, INFINITE);
  if (error) std::rethrow_exception(error);
}

void MainThreadCalls::SetMainWaits(bool waits) {
  std::lock_guard<std::mutex> lock(mutex_);
  mainWaits_ = waits;
  // A call queued just before is not missed.
  if (waits && !queue_.empty()) SetEvent(pending_);
}

void MainThreadCalls::RunPending() {
  if (running_) return;
  running_ = true;
  for (;;) {
    Call call;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) break;
      call = queue_.front();
      queue_.pop_front();
    }
    try {
      (*call.body)();
    } catch (...) {
      *call.error = std::current_exception();
    }
    SetEvent(call.done);
  }
  running_ = false;
}

}  // namespace platform::win32
