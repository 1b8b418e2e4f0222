// Worker threads for a page that has only one thread: each worker is a fiber that runs while
// the main fiber waits. A worker's Sleep goes back to the main fiber until its time has come;
// a call it hands to the main thread runs on the main fiber before the worker goes on, so the
// worker still finds it done when it resumes, as with a real thread.
#pragma once

#include <emscripten/fiber.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/worker_thread.h"

namespace platform::web {

class CooperativeWorker;

class FiberScheduler {
 public:
  explicit FiberScheduler(std::function<uint32_t()> clock) : clock_(std::move(clock)) {}

  std::unique_ptr<WorkerThread> Start(std::function<void()> body);
  // The worker whose fiber runs now, or nullptr on the main fiber.
  CooperativeWorker* Current() const { return current_; }
  // Main fiber: gives each worker whose wake time has come one turn.
  void RunDue();
  // Milliseconds until the earliest worker wants to run (0: now), or -1 when none waits.
  int32_t UntilNext() const;
  uint32_t Now() const { return clock_(); }

 private:
  friend class CooperativeWorker;

  emscripten_fiber_t* MainFiber();
  void Remove(CooperativeWorker* worker);

  std::function<uint32_t()> clock_;
  emscripten_fiber_t main_{};
  std::vector<char> mainUnwindStack_;
  std::vector<CooperativeWorker*> workers_;
  CooperativeWorker* current_ = nullptr;
};

class CooperativeWorker : public WorkerThread {
 public:
  CooperativeWorker(FiberScheduler& scheduler, std::function<void()> body);
  ~CooperativeWorker() override;
  CooperativeWorker(const CooperativeWorker&) = delete;
  CooperativeWorker& operator=(const CooperativeWorker&) = delete;

  // Main fiber: turns until the body has returned (its sleeps end early meanwhile).
  void Join() override;
  bool Finished() const override { return finished_; }

  // Worker fiber.
  void SleepFor(uint32_t milliseconds);
  void HandOver(const std::function<void()>& call);

  // Main fiber: runs the worker until it sleeps, hands a call over (which runs here) or ends.
  void Turn();
  bool Due(uint32_t now) const {
    return !finished_ && !handedOver_ && static_cast<int32_t>(now - wakeTime_) >= 0;
  }
  uint32_t WakeTime() const { return wakeTime_; }

 private:
  static void Entry(void* worker);
  void SwitchToMain();

  FiberScheduler& scheduler_;
  std::function<void()> body_;
  emscripten_fiber_t fiber_{};
  std::vector<char> stack_;
  std::vector<char> unwindStack_;
  uint32_t wakeTime_ = 0;
  const std::function<void()>* handedOver_ = nullptr;
  bool finished_ = false;
};

}  // namespace platform::web
