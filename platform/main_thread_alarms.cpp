/*
 * Keeps a list of live alarms and makes their due calls when RunDue is called. An Alarm enters the
 * list in its constructor and leaves it in its destructor, so the list holds plain pointers while
 * the caller of Start owns the object. Starting, ending or rescheduling an alarm reports the
 * shortest wait through NextChanged, except during RunDue, which reports once at its end.
 */
#include "platform/main_thread_alarms.h"

#include <algorithm>

namespace platform {

class MainThreadAlarms::Alarm : public MainThreadAlarm {
 public:
  Alarm(MainThreadAlarms& owner, UntilDue untilDue, std::function<void()> due)
      : owner_(owner), untilDue_(std::move(untilDue)), due_(std::move(due)) {
    owner_.Add(this);
  }
  ~Alarm() override {
    owner_.Remove(this);
    // Comes after Remove, so that the new wait no longer counts this alarm.
    owner_.Rescheduled();
  }
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;

  void Reschedule() override { owner_.Rescheduled(); }
  int64_t Wait() const { return untilDue_(); }
  void Call() const { due_(); }

 private:
  // Must outlive the alarm, whose destructor still calls it.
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
    // A negative wait means no due time: waits of -1, 40 and 15 give 15.
    if (wait >= 0 && (next < 0 || wait < next)) next = wait;
  }
  return next;
}

int64_t MainThreadAlarms::RunDue() {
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
  NextChanged(next);
  return next;
}

void MainThreadAlarms::Rescheduled() {
  if (!running_) NextChanged(UntilNext());
}

}  // namespace platform
