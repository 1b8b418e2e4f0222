// A call that the desktop makes on the main thread once it is due, for an owner that keeps its
// own time (the frame clock). The desktop asks the owner how long the call may wait and asks
// again whenever the owner says that the answer has changed.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class MainThreadAlarm {
 public:
  // Milliseconds before the call is due: 0 for now, -1 for not before the next Reschedule.
  // Asked on any thread, so what it reads must be safe to read there.
  using UntilDue = std::function<int64_t()>;

  // Ends the alarm. On the main thread a call that is pending meanwhile still runs.
  virtual ~MainThreadAlarm() = default;

  // Main thread: what UntilDue answers may have changed.
  virtual void Reschedule() = 0;
};

}  // namespace platform
