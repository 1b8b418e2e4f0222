#include "platform/win32/main_thread_calls.h"

namespace platform::win32 {

MainThreadCalls::MainThreadCalls() : pending_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

MainThreadCalls::~MainThreadCalls() { CloseHandle(pending_); }

void MainThreadCalls::Invoke(const std::function<void()>& call) {
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!done) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({&call, done});
  }
  SetEvent(pending_);
  PostMessageA(target_, kMessage, 0, 0);
  WaitForSingleObject(done, INFINITE);
  CloseHandle(done);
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
      // The worker only waits for the call to be over; an error inside it is not its business.
    }
    SetEvent(call.done);
  }
  running_ = false;
}

}  // namespace platform::win32
