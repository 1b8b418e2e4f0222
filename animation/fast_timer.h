// TFastTimer: the frame clock. It keeps time in milliseconds and, each time the interval has
// passed, has the desktop run the handler on the main thread. The next interval is measured
// from the moment the handler returned, so ticks never queue up.
//
// Between ticks nothing wakes until the next one is due rather than polling, and the handler
// may say that it has nothing to do before a later moment (or until woken), so a card at rest
// costs no processor time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/platform.h"

namespace animation {

class TFastTimer {
 public:
  using TickHandler = std::function<void(TFastTimer& sender)>;

  static constexpr int32_t kMaxInterval = 1000;

  // Starts at once: enabled, 1000 ms, no handler (so it idles). Its settings are changed on
  // the main thread.
  explicit TFastTimer(platform::Platform& platform);
  // Stops the clock. On the main thread a tick that is pending meanwhile still runs.
  ~TFastTimer();
  TFastTimer(const TFastTimer&) = delete;
  TFastTimer& operator=(const TFastTimer&) = delete;

  // Clamped to 0..1000; 0 stops the ticks.
  void SetInterval(int32_t milliseconds);
  int32_t Interval() const { return interval_.load(); }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_.load(); }
  // With the clock disabled.
  void SetOnTick(TickHandler handler);

  // The handler has nothing to do before the tick count `due`: no tick comes earlier. The
  // interval rule still holds afterwards.
  void RestUntil(uint32_t due);
  // The handler has nothing to do until Wake: no tick comes before.
  void Rest();
  // Ends a rest: ticks come again by the interval alone.
  void Wake();

 private:
  enum class Resting : uint8_t { No, Until, UntilWoken };

  // Milliseconds the clock may wait before it looks again; 0 when a tick is due now, -1 for
  // as long as nothing changes.
  int64_t WaitBeforeTick() const;
  // Runs on the main thread; the handler's exceptions stop nothing.
  void Fire();
  // A value that the wait depends on has changed.
  void Changed();

  platform::Platform& platform_;
  std::atomic<bool> enabled_{true};
  std::atomic<int32_t> interval_{kMaxInterval};
  std::atomic<bool> hasHandler_{false};
  // Taken on the main thread at construction and as each tick returns, so the periods do not
  // depend on when the desktop gets to look.
  std::atomic<uint32_t> periodStart_;
  std::atomic<Resting> resting_{Resting::No};
  std::atomic<uint32_t> restUntil_{0};
  TickHandler onTick_;
  std::unique_ptr<platform::MainThreadAlarm> alarm_;
};

}  // namespace animation
