// A thread started through the platform, so that the main thread can wait for it while it
// still serves the thread's calls into the main thread.
#pragma once

namespace platform {

class WorkerThread {
 public:
  // Joins the thread if that has not happened yet.
  virtual ~WorkerThread() = default;

  // Waits until the thread's body has returned. On the main thread, calls that the worker
  // hands over with Platform::InvokeOnMainThread meanwhile are run, so the worker never stays
  // blocked on one.
  virtual void Join() = 0;
  virtual bool Finished() const = 0;
};

}  // namespace platform
