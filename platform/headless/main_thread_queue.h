// Calls handed to the main thread by workers, and tasks posted as if they were window
// messages. The main thread runs them when it processes messages; a worker that hands over a
// call blocks until the main thread has run it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform::headless {

class MainThreadQueue {
 public:
  // Worker side: queues the call and blocks until the main thread has run it. An exception
  // thrown by the call is rethrown here.
  void Invoke(const std::function<void()>& call);
  // Queues a task without waiting for it.
  void Post(std::function<void()> task);

  // Main-thread side: runs what is queued now, one at a time, in order; returns how many ran.
  // Posted tasks may run inside one another (as messages do in a modal loop), but a worker's
  // call never runs inside another worker's call: those wait for the next round.
  size_t RunPending();
  size_t Pending() const;
  // How many of the queued entries RunPending would run now.
  size_t Runnable() const;
  // Blocks until something is queued or the timeout passes; true when something is queued.
  bool WaitUntilPending(std::chrono::milliseconds timeout);
  // Blocks until something runnable is queued or done() holds; done is checked under the
  // queue's lock whenever Wake is called.
  void WaitForWorkOr(const std::function<bool()>& done);
  void Wake();

 private:
  struct Entry {
    std::function<void()> task;
    bool* finished = nullptr;  // set for Invoke entries; the invoker waits on it
  };

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  size_t RunnableLocked() const;

  std::deque<Entry> entries_;
  bool runningCall_ = false;
};

}  // namespace platform::headless
