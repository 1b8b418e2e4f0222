#include "animation/fast_timer.h"

#include <algorithm>

namespace animation {

TFastTimer::TFastTimer(platform::Platform& platform)
    : platform_(platform), periodStart_(platform.TickCount()) {
  alarm_ = platform_.StartAlarm([this] { return WaitBeforeTick(); }, [this] { Fire(); });
}

TFastTimer::~TFastTimer() { alarm_.reset(); }

void TFastTimer::Changed() {
  // None while the alarm ends, when a last pending tick may still run.
  if (alarm_) alarm_->Reschedule();
}

void TFastTimer::SetInterval(int32_t milliseconds) {
  interval_.store(std::clamp(milliseconds, 0, kMaxInterval));
  Changed();
}

void TFastTimer::SetEnabled(bool enabled) {
  enabled_.store(enabled);
  Changed();
}

void TFastTimer::SetOnTick(TickHandler handler) {
  onTick_ = std::move(handler);
  hasHandler_.store(static_cast<bool>(onTick_));
  Changed();
}

void TFastTimer::RestUntil(uint32_t due) {
  restUntil_.store(due);
  resting_.store(Resting::Until);
  Changed();
}

void TFastTimer::Rest() {
  resting_.store(Resting::UntilWoken);
  Changed();
}

void TFastTimer::Wake() {
  resting_.store(Resting::No);
  Changed();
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
