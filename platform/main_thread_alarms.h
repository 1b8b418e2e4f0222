// The alarms of a desktop whose main thread keeps the time in its own wait: the wait lasts no
// longer than the next alarm allows, and the desktop makes the due calls itself, so a frame
// clock wakes nothing but the main thread, once a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/main_thread_alarm.h"

namespace platform {

class MainThreadAlarms {
 public:
  MainThreadAlarms() = default;
  virtual ~MainThreadAlarms() = default;
  MainThreadAlarms(const MainThreadAlarms&) = delete;
  MainThreadAlarms& operator=(const MainThreadAlarms&) = delete;

  std::unique_ptr<MainThreadAlarm> Start(MainThreadAlarm::UntilDue untilDue, std::function<void()> due);

  // Makes the calls that are due (none inside one of them); returns the milliseconds before the
  // next is due, -1 when none is.
  int64_t RunDue();
  int64_t UntilNext() const;

 protected:
  // The next due moment may have changed: next is the milliseconds before it, -1 for none.
  // Never while a call runs, which is followed by a look at every alarm anyway.
  virtual void NextChanged(int64_t next) { (void)next; }

 private:
  class Alarm;

  void Add(Alarm* alarm) { alarms_.push_back(alarm); }
  void Remove(Alarm* alarm);
  void Rescheduled();

  std::vector<Alarm*> alarms_;
  bool running_ = false;
};

}  // namespace platform
