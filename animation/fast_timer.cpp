#include "animation/fast_timer.h"

#include <algorithm>

namespace animation {

TFastTimer::TFastTimer(platform::Platform& platform)
    : platform_(platform), periodStart_(platform.TickCount()) {
  thread_ = platform_.StartWorker([this] { Execute(); });
}

TFastTimer::~TFastTimer() {
  terminated_.store(true);
  thread_->Join();
}

void TFastTimer::SetInterval(int32_t milliseconds) {
  interval_.store(std::clamp(milliseconds, 0, kMaxInterval));
}

void TFastTimer::SetOnTick(TickHandler handler) {
  onTick_ = std::move(handler);
  hasHandler_.store(static_cast<bool>(onTick_));
}

void TFastTimer::Execute() {
  try {
    for (;;) {
      const uint32_t start = periodStart_.load();
      for (;;) {
        if (terminated_.load()) return;
        const int32_t interval = interval_.load();
        if (enabled_.load() && interval != 0 && hasHandler_.load() &&
            platform_.TickCount() - start > static_cast<uint32_t>(interval)) {
          platform_.InvokeOnMainThread([this] { Fire(); });
          break;
        }
        platform_.Sleep(1);
      }
    }
  } catch (...) {
    // The clock stops; the program goes on without animation.
  }
}

void TFastTimer::Fire() {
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
