/*
 * Runs a body on its own thread. When the main thread joins, it alternates between running queued
 * calls and waiting, since a plain join would deadlock with a worker blocked in Invoke.
 */
#include "platform/headless/headless_worker.h"

#include <utility>

namespace platform::headless {

HeadlessWorker::HeadlessWorker(std::function<void()> body, MainThreadQueue& queue,
                               std::thread::id mainThread, std::atomic<int>& live)
    : queue_(queue), mainThread_(mainThread) {
  ++live;
  thread_ = std::thread([this, body = std::move(body), &live] {
    try {
      body();
    } catch (...) {
      // An error inside a worker ends it quietly.
    }
    --live;
    finished_.store(true);
    // Follows the store, so that a main thread waiting in Join rechecks finished_ and leaves its
    // loop.
    queue_.Wake();
  });
}

HeadlessWorker::~HeadlessWorker() { Join(); }

void HeadlessWorker::Join() {
  if (!thread_.joinable()) return;
  if (std::this_thread::get_id() == mainThread_) {
    while (!finished_.load()) {
      queue_.RunPending();
      queue_.WaitForWorkOr([this] { return finished_.load(); });
    }
  }
  thread_.join();
}

}  // namespace platform::headless
