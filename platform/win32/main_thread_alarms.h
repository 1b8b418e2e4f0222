// The main thread's alarms. The platform's message loop waits for the next message no longer
// than the next alarm allows and makes the due calls itself, so a frame clock wakes nothing but
// the main thread, once a frame. While the main thread is anywhere else (in a handler, or in a
// loop that is not the platform's: a menu, a message box, a dialog), a window timer on the
// application window stands in for that wait.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/main_thread_alarm.h"

namespace platform::win32 {

class MainThreadAlarms {
 public:
  // The id of the stand-in timer.
  static constexpr UINT_PTR kTimer = 1;

  MainThreadAlarms() = default;
  MainThreadAlarms(const MainThreadAlarms&) = delete;
  MainThreadAlarms& operator=(const MainThreadAlarms&) = delete;

  // Set once the application window exists.
  void SetTarget(HWND window) { target_ = window; }

  std::unique_ptr<MainThreadAlarm> Start(MainThreadAlarm::UntilDue untilDue, std::function<void()> due);

  // Makes the calls that are due (none inside one of them); returns the milliseconds before the
  // next is due, -1 when none is.
  int64_t RunDue();
  // Off while the platform's loop waits, which keeps the time itself; on otherwise.
  void SetStandIn(bool on);

 private:
  class Alarm;

  void Add(Alarm* alarm) { alarms_.push_back(alarm); }
  void Remove(Alarm* alarm);
  // An alarm's due moment has changed.
  void Rescheduled();
  int64_t UntilNext() const;
  // Sets the stand-in timer for the next due moment, or kills it when none is due.
  void ArmTimer(int64_t wait);

  HWND target_ = nullptr;
  std::vector<Alarm*> alarms_;
  bool running_ = false;
  bool standIn_ = true;
  bool timerSet_ = false;
  DWORD timerDue_ = 0;
};

}  // namespace platform::win32
