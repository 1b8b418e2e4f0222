// The alarm over a worker thread, for desktops whose main thread has no wait of its own to
// keep the time: the worker sleeps until the call is due and hands it to the main thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/main_thread_alarm.h"
#include "platform/worker_thread.h"

namespace platform {

class Platform;

class WorkerAlarm : public MainThreadAlarm {
 public:
  WorkerAlarm(Platform& platform, UntilDue untilDue, std::function<void()> due);
  ~WorkerAlarm() override;
  WorkerAlarm(const WorkerAlarm&) = delete;
  WorkerAlarm& operator=(const WorkerAlarm&) = delete;

  void Reschedule() override;

 private:
  void Execute();

  Platform& platform_;
  UntilDue untilDue_;
  std::function<void()> due_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool terminated_ = false;
  std::unique_ptr<WorkerThread> thread_;
};

}  // namespace platform
