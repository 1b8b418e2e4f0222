/*
 * Gives desktops that do not override StartAlarm a default: a WorkerAlarm made with this platform
 * and both callbacks.
 */
#include "platform/platform.h"

#include "platform/worker_alarm.h"

namespace platform {

std::unique_ptr<MainThreadAlarm> Platform::StartAlarm(MainThreadAlarm::UntilDue untilDue,
                                                      std::function<void()> due) {
  return std::make_unique<WorkerAlarm>(*this, std::move(untilDue), std::move(due));
}

}  // namespace platform
