#include "platform/win32/stand_in_alarms.h"

#include <algorithm>

namespace platform::win32 {

void StandInAlarms::NextChanged(int64_t next) {
  if (standIn_) ArmTimer(next);
}

void StandInAlarms::SetStandIn(bool on) {
  if (on == standIn_) return;
  standIn_ = on;
  ArmTimer(on ? UntilNext() : -1);
}

void StandInAlarms::ArmTimer(int64_t wait) {
  if (!target_) return;
  if (wait < 0) {
    if (timerSet_) KillTimer(target_, kTimer);
    timerSet_ = false;
    return;
  }
  // A wait that keeps messages moving looks every millisecond: the same moment is set once.
  const DWORD due = GetTickCount() + static_cast<DWORD>(wait);
  if (timerSet_ && due == timerDue_) return;
  timerSet_ = SetTimer(target_, kTimer, static_cast<UINT>(std::max<int64_t>(wait, USER_TIMER_MINIMUM)), nullptr) != 0;
  timerDue_ = due;
}

}  // namespace platform::win32
