// The main thread's alarms on Windows. The platform's message loop keeps the time in its own
// wait. While the main thread is anywhere else (in a handler, or in a loop that is not the
// platform's: a menu, a message box, a dialog), a window timer on the application window stands
// in for that wait: every loop dispatches its WM_TIMER.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/main_thread_alarms.h"

namespace platform::win32 {

class StandInAlarms : public MainThreadAlarms {
 public:
  // The id of the stand-in timer.
  static constexpr UINT_PTR kTimer = 1;

  // Set once the application window exists.
  void SetTarget(HWND window) { target_ = window; }
  // Off while the platform's loop waits, which keeps the time itself; on otherwise.
  void SetStandIn(bool on);

 protected:
  void NextChanged(int64_t next) override;

 private:
  // Sets the stand-in timer for the next due moment, or kills it when none is due.
  void ArmTimer(int64_t wait);

  HWND target_ = nullptr;
  bool standIn_ = true;
  bool timerSet_ = false;
  DWORD timerDue_ = 0;
};

}  // namespace platform::win32
