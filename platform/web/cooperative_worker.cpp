#include "platform/web/cooperative_worker.h"

#include <algorithm>

namespace platform::web {
namespace {

// The frame clock's thread needs little stack; the main fiber's saved frames can be deep (a
// menu command inside a modal loop inside the message loop).
constexpr size_t kWorkerStack = 64 * 1024;
constexpr size_t kWorkerUnwindStack = 16 * 1024;
constexpr size_t kMainUnwindStack = 256 * 1024;

}  // namespace

std::unique_ptr<WorkerThread> FiberScheduler::Start(std::function<void()> body) {
  auto worker = std::make_unique<CooperativeWorker>(*this, std::move(body));
  workers_.push_back(worker.get());
  return worker;
}

emscripten_fiber_t* FiberScheduler::MainFiber() {
  if (mainUnwindStack_.empty()) {
    mainUnwindStack_.resize(kMainUnwindStack);
    emscripten_fiber_init_from_current_context(&main_, mainUnwindStack_.data(), mainUnwindStack_.size());
  }
  return &main_;
}

void FiberScheduler::RunDue() {
  if (current_) return;
  const uint32_t now = Now();
  // A turn may start or end workers: go by a copy.
  const std::vector<CooperativeWorker*> workers = workers_;
  for (CooperativeWorker* worker : workers) {
    if (std::find(workers_.begin(), workers_.end(), worker) != workers_.end() && worker->Due(now)) {
      worker->Turn();
    }
  }
}

int32_t FiberScheduler::UntilNext() const {
  const uint32_t now = Now();
  int32_t next = -1;
  for (const CooperativeWorker* worker : workers_) {
    if (worker->Finished()) continue;
    const int32_t wait = std::max<int32_t>(0, static_cast<int32_t>(worker->WakeTime() - now));
    if (next < 0 || wait < next) next = wait;
  }
  return next;
}

void FiberScheduler::Remove(CooperativeWorker* worker) {
  workers_.erase(std::remove(workers_.begin(), workers_.end(), worker), workers_.end());
}

CooperativeWorker::CooperativeWorker(FiberScheduler& scheduler, std::function<void()> body)
    : scheduler_(scheduler), body_(std::move(body)), stack_(kWorkerStack), unwindStack_(kWorkerUnwindStack),
      wakeTime_(scheduler.Now()) {
  emscripten_fiber_init(&fiber_, &CooperativeWorker::Entry, this, stack_.data(), stack_.size(),
                        unwindStack_.data(), unwindStack_.size());
}

CooperativeWorker::~CooperativeWorker() {
  Join();
  scheduler_.Remove(this);
}

void CooperativeWorker::Entry(void* worker) {
  auto* self = static_cast<CooperativeWorker*>(worker);
  try {
    self->body_();
  } catch (...) {
    // A thread's body ends with its exception; the program goes on.
  }
  self->finished_ = true;
  // A fiber must never return; it is not resumed once finished.
  for (;;) self->SwitchToMain();
}

void CooperativeWorker::Join() {
  while (!finished_ && scheduler_.Current() != this) Turn();
}

void CooperativeWorker::Turn() {
  if (finished_) return;
  emscripten_fiber_t* main = scheduler_.MainFiber();
  scheduler_.current_ = this;
  emscripten_fiber_swap(main, &fiber_);
  scheduler_.current_ = nullptr;
  if (handedOver_) {
    // The worker stays put until its call has run, even if the call waits for messages.
    (*handedOver_)();
    handedOver_ = nullptr;
    // The worker goes on at its next turn, at once.
    wakeTime_ = scheduler_.Now();
  }
}

void CooperativeWorker::SleepFor(uint32_t milliseconds) {
  wakeTime_ = scheduler_.Now() + milliseconds;
  SwitchToMain();
}

void CooperativeWorker::HandOver(const std::function<void()>& call) {
  handedOver_ = &call;
  SwitchToMain();
}

void CooperativeWorker::SwitchToMain() { emscripten_fiber_swap(&fiber_, scheduler_.MainFiber()); }

}  // namespace platform::web
