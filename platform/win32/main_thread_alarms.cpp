#include "platform/win32/main_thread_alarms.h"

#include <algorithm>

namespace platform::win32 {

class MainThreadAlarms::Alarm : public MainThreadAlarm {
 public:
  Alarm(MainThreadAlarms& owner, UntilDue untilDue, std::function<void()> due)
      : owner_(owner), untilDue_(std::move(untilDue)), due_(std::move(due)) {
    owner_.Add(this);
  }
  ~Alarm() override {
    // Removed first, so that UntilNext no longer asks this alarm.
    owner_.Remove(this);
    owner_.Rescheduled();
  }
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;

  void Reschedule() override { owner_.Rescheduled(); }
  int64_t Wait() const { return untilDue_(); }
  void Call() const { due_(); }

 private:
  MainThreadAlarms& owner_;
  UntilDue untilDue_;
  std::function<void()> due_;
};

std::unique_ptr<MainThreadAlarm> MainThreadAlarms::Start(MainThreadAlarm::UntilDue untilDue,
                                                         std::function<void()> due) {
  auto alarm = std::make_unique<Alarm>(*this, std::move(untilDue), std::move(due));
  Rescheduled();
  return alarm;
}

void MainThreadAlarms::Remove(Alarm* alarm) {
  alarms_.erase(std::remove(alarms_.begin(), alarms_.end(), alarm), alarms_.end());
}

int64_t MainThreadAlarms::UntilNext() const {
  int64_t next = -1;
  for (const Alarm* alarm : alarms_) {
    const int64_t wait = alarm->Wait();
    // A negative wait means nothing is due: waits of -1, 40 and 15 give 15, and an empty list
    // gives -1.
    if (wait >= 0 && (next < 0 || wait < next)) next = wait;
  }
  return next;
}

int64_t MainThreadAlarms::RunDue() {
  // A due call that leads back here only learns the time.
  if (running_) return UntilNext();
  running_ = true;
  // By index: a call may end an alarm.
  for (size_t i = 0; i < alarms_.size(); ++i) {
    if (alarms_[i]->Wait() != 0) continue;
    try {
      alarms_[i]->Call();
    } catch (...) {
      // A failed call is dropped; the alarm stays.
    }
  }
  running_ = false;
  const int64_t next = UntilNext();
  if (standIn_) ArmTimer(next);
  return next;
}

void MainThreadAlarms::Rescheduled() {
  // A running call is followed by a look at every alarm anyway.
  if (standIn_ && !running_) ArmTimer(UntilNext());
}

void MainThreadAlarms::SetStandIn(bool on) {
  if (on == standIn_) return;
  standIn_ = on;
  ArmTimer(on ? UntilNext() : -1);
}

void MainThreadAlarms::ArmTimer(int64_t wait) {
  if (!target_) return;
  if (wait < 0) {
    if (timerSet_) KillTimer(target_, kTimer);
    timerSet_ = false;
    return;
  }
  // A wait that keeps messages moving looks every millisecond: the same moment is set once.
  const DWORD due = GetTickCount() + static_cast<DWORD>(wait);
  // A wait of 16 at tick 1000 and one of 11 at tick 1005 both mean 1016, so the timer is left
  // alone.
  if (timerSet_ && due == timerDue_) return;
  // Waits under 10 ms are raised to the system's minimum. If setting fails, timerSet_ is false and
  // the next call tries again.
  timerSet_ = SetTimer(target_, kTimer, static_cast<UINT>(std::max<int64_t>(wait, USER_TIMER_MINIMUM)), nullptr) != 0;
  timerDue_ = due;
}

}  // namespace platform::win32
