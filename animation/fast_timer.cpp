#include "animation/fast_timer.h"

#include <algorithm>
#include <chrono>

namespace animation {

TFastTimer::TFastTimer(platform::Platform& platform)
    : platform_(platform), periodStart_(platform.TickCount()) {
  thread_ = platform_.StartWorker([this] { Execute(); });
}

TFastTimer::~TFastTimer() {
  Notify([this] { terminated_.store(true); });
  thread_->Join();
}

template <typename Change>
void TFastTimer::Notify(Change change) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    change();
  }
  changed_.notify_all();
}

void TFastTimer::SetInterval(int32_t milliseconds) {
  Notify([&] { interval_.store(std::clamp(milliseconds, 0, kMaxInterval)); });
}

void TFastTimer::SetEnabled(bool enabled) {
  Notify([&] { enabled_.store(enabled); });
}

void TFastTimer::SetOnTick(TickHandler handler) {
  onTick_ = std::move(handler);
  Notify([this] { hasHandler_.store(static_cast<bool>(onTick_)); });
}

void TFastTimer::RestUntil(uint32_t due) {
  Notify([&] {
    restUntil_.store(due);
    resting_.store(Resting::Until);
  });
}

void TFastTimer::Rest() {
  Notify([this] { resting_.store(Resting::UntilWoken); });
}

void TFastTimer::Wake() {
  Notify([this] { resting_.store(Resting::No); });
}

int64_t TFastTimer::WaitBeforeTick() const {
  const int32_t interval = interval_.load();
  const Resting resting = resting_.load();
  if (!enabled_.load() || interval == 0 || !hasHandler_.load() || resting == Resting::UntilWoken) return -1;
  const uint32_t now = platform_.TickCount();
  // A tick comes once strictly more than the interval has passed.
  int64_t wait = int64_t{interval} + 1 - int64_t{now - periodStart_.load()};
  if (resting == Resting::Until) {
    // Signed, so that the count's wrap past 2^32 keeps the difference small.
    wait = std::max<int64_t>(wait, static_cast<int32_t>(restUntil_.load() - now));
  }
  // Never asleep for long at a time: a clock that jumps (as a test's does) is seen soon.
  return std::clamp<int64_t>(wait, 0, kMaxInterval);
}

void TFastTimer::Execute() {
  try {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!terminated_.load()) {
      const int64_t wait = WaitBeforeTick();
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
        platform_.InvokeOnMainThread([this] { Fire(); });
        lock.lock();
      }
    }
  } catch (...) {
    // The clock stops; the program goes on without animation.
  }
}

void TFastTimer::Fire() {
  // A handler that says nothing about its next work is ticked by the interval alone.
  Wake();
  if (onTick_) {
    try {
      onTick_(*this);
    } catch (...) {
      // A failed tick is dropped; the next one comes as usual.
    }
  }
  periodStart_.store(platform_.TickCount());
}

}  // namespace animation
