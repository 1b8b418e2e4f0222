// A worker thread of the headless desktop; joining it on the main thread keeps serving the
// calls it hands to the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "platform/headless/main_thread_queue.h"
#include "platform/worker_thread.h"

namespace platform::headless {

class HeadlessWorker : public WorkerThread {
 public:
  // live counts the workers that have not finished yet.
  HeadlessWorker(std::function<void()> body, MainThreadQueue& queue, std::thread::id mainThread,
                 std::atomic<int>& live);
  ~HeadlessWorker() override;

  void Join() override;
  bool Finished() const override { return finished_.load(); }

 private:
  MainThreadQueue& queue_;
  std::thread::id mainThread_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace platform::headless
