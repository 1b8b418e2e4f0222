// A worker thread whose Join, on the main thread, keeps running the calls the worker hands
// over, so a worker that waits for the main thread can still finish.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/worker_thread.h"

namespace platform::win32 {

class MainThreadCalls;

class Win32Worker : public WorkerThread {
 public:
  Win32Worker(std::function<void()> body, MainThreadCalls& calls, DWORD mainThreadId);
  ~Win32Worker() override;
  Win32Worker(const Win32Worker&) = delete;
  Win32Worker& operator=(const Win32Worker&) = delete;

  void Join() override;
  bool Finished() const override;

 private:
  static unsigned __stdcall Run(void* body);

  MainThreadCalls& calls_;
  DWORD mainThreadId_;
  HANDLE thread_ = nullptr;
};

}  // namespace platform::win32
