/*
 * Passes work to the main thread through one locked queue. Invoke queues an entry that points to a
 * flag on its own stack and sleeps until RunPending has run the task and set the flag; Post leaves
 * the flag pointer null and returns at once. One condition variable serves both directions, so
 * each wait rechecks its own predicate.
 */
#include "platform/headless/main_thread_queue.h"

#include <exception>
#include <iterator>
#include <utility>

namespace platform::headless {

void MainThreadQueue::Invoke(const std::function<void()>& call) {
  bool finished = false;
  std::exception_ptr error;
  Entry entry;
  // The references into this frame stay valid, because Invoke returns only once finished is set,
  // which happens after the task has run.
  entry.task = [&call, &error] {
    try {
      call();
    } catch (...) {
      error = std::current_exception();
    }
  };
  entry.finished = &finished;
  std::unique_lock lock(mutex_);
  entries_.push_back(std::move(entry));
  changed_.notify_all();
  changed_.wait(lock, [&] { return finished; });
  lock.unlock();
  if (error) std::rethrow_exception(error);
}

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  entries_.push_back(Entry{std::move(task), nullptr});
  changed_.notify_all();
}

size_t MainThreadQueue::RunPending() {
  std::unique_lock lock(mutex_);
  size_t ran = 0;
  std::deque<Entry> deferred;
  // Only what is queued now: a task that queues more leaves it for the next round.
  for (size_t count = entries_.size(); count > 0 && !entries_.empty(); --count) {
    Entry entry = std::move(entries_.front());
    entries_.pop_front();
    const bool call = entry.finished != nullptr;
    // Reached when a running call processes messages itself and so enters RunPending again.
    if (call && runningCall_) {
      deferred.push_back(std::move(entry));
      continue;
    }
    if (call) runningCall_ = true;
    // The task may itself call Post or RunPending, which would deadlock on a held mutex.
    lock.unlock();
    try {
      entry.task();
    } catch (...) {
      // A posted task behaves like a window message handler: its errors end with it.
    }
    lock.lock();
    if (call) {
      runningCall_ = false;
      *entry.finished = true;
      changed_.notify_all();
    }
    ++ran;
  }
  // Deferred calls go back to the front in their old order, ahead of what was queued meanwhile.
  entries_.insert(entries_.begin(), std::make_move_iterator(deferred.begin()),
                  std::make_move_iterator(deferred.end()));
  return ran;
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

size_t MainThreadQueue::Runnable() const {
  std::lock_guard lock(mutex_);
  return RunnableLocked();
}

size_t MainThreadQueue::RunnableLocked() const {
  // While a call runs, only posted tasks count. Counting the deferred calls would make
  // WaitForWorkOr return again and again with nothing to run.
  if (!runningCall_) return entries_.size();
  size_t posted = 0;
  for (const Entry& entry : entries_) posted += entry.finished == nullptr;
  return posted;
}

bool MainThreadQueue::WaitUntilPending(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return !entries_.empty(); });
}

void MainThreadQueue::WaitForWorkOr(const std::function<bool()>& done) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return RunnableLocked() > 0 || done(); });
}

void MainThreadQueue::Wake() {
  // The lock keeps the notification from falling between a waiter's check of done and its sleep.
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

}  // namespace platform::headless
