#include "platform/worker_alarm.h"

#include <chrono>

#include "platform/platform.h"

namespace platform {

WorkerAlarm::WorkerAlarm(Platform& platform, UntilDue untilDue, std::function<void()> due)
    : platform_(platform), untilDue_(std::move(untilDue)), due_(std::move(due)) {
  thread_ = platform_.StartWorker([this] { Execute(); });
}

WorkerAlarm::~WorkerAlarm() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    terminated_ = true;
  }
  changed_.notify_all();
  thread_->Join();
}

void WorkerAlarm::Reschedule() {
  // Taking the lock orders the change before the thread's next look or after its wait began.
  { std::lock_guard<std::mutex> lock(mutex_); }
  changed_.notify_all();
}

void WorkerAlarm::Execute() {
  try {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!terminated_) {
      const int64_t wait = untilDue_();
      if (wait != 0 && !platform_.WorkersCanBlock()) {
        // A fiber that blocked would stop the page: it looks again after a millisecond, and
        // its Sleep gives the main fiber the turn meanwhile.
        lock.unlock();
        platform_.Sleep(1);
        lock.lock();
      } else if (wait < 0) {
        changed_.wait(lock);
      } else if (wait > 0) {
        changed_.wait_for(lock, std::chrono::milliseconds(wait));
      } else {
        lock.unlock();
        platform_.InvokeOnMainThread(due_);
        lock.lock();
      }
    }
  } catch (...) {
    // The alarm stops; the program goes on without its calls.
  }
}

}  // namespace platform
