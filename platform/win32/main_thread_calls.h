// Calls that worker threads hand to the main thread. A worker queues its call, wakes the main
// thread with a message to the application window and waits until the call has run; the main
// thread runs queued calls when that message is dispatched (so also inside modal loops) and
// while it waits for a worker to end.
#pragma once

#include <windows.h>

#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace platform::win32 {

class MainThreadCalls {
 public:
  // The message posted to the application window for every call handed over.
  static constexpr UINT kMessage = WM_APP + 1;

  MainThreadCalls();
  ~MainThreadCalls();
  MainThreadCalls(const MainThreadCalls&) = delete;
  MainThreadCalls& operator=(const MainThreadCalls&) = delete;

  // Set once the application window exists.
  void SetTarget(HWND window) { target_ = window; }

  // From a worker thread: runs call on the main thread and returns when it has run. An error
  // that the call raises is raised again here, in the worker.
  void Invoke(const std::function<void()>& call);

  // Main thread: runs every queued call. Calls queued meanwhile run in the same go; a call
  // that processes messages never starts another call inside itself.
  void RunPending();

  // While the main thread waits on other handles besides PendingEvent (and not for messages),
  // the event is signalled whenever a call is queued; otherwise the message alone wakes it.
  void SetMainWaits(bool waits);
  HANDLE PendingEvent() const { return pending_; }

 private:
  struct Call {
    const std::function<void()>* body;
    std::exception_ptr* error;
    HANDLE done;
  };

  HWND target_ = nullptr;
  HANDLE pending_;
  std::mutex mutex_;
  std::deque<Call> queue_;
  bool running_ = false;
  bool mainWaits_ = false;
};

}  // namespace platform::win32
