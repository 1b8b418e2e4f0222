// The headless desktop's millisecond clock: it moves only when told, so tests set time exactly.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform::headless {

class TickClock {
 public:
  uint32_t Now() const { return ticks_.load(); }
  void Set(uint32_t ticks) { ticks_.store(ticks); }
  // Wraps at 2^32 like the system's tick count.
  void Advance(uint32_t milliseconds) { ticks_.fetch_add(milliseconds); }

 private:
  std::atomic<uint32_t> ticks_{0};
};

}  // namespace platform::headless
