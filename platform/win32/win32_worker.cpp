/*
 * Runs a function on its own thread and lets the owner poll or wait for its end; a wait on the
 * main thread also runs the calls queued for it.
 */
#include "platform/win32/win32_worker.h"

#include <process.h>

#include <memory>

#include "platform/win32/main_thread_calls.h"

namespace platform::win32 {

Win32Worker::Win32Worker(std::function<void()> body, MainThreadCalls& calls, DWORD mainThreadId)
    : calls_(calls), mainThreadId_(mainThreadId) {
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  // Returns 0 on failure: the body is then freed unrun, thread_ stays null, and Join and Finished
  // treat the worker as done.
  const uintptr_t thread = _beginthreadex(nullptr, 0, Run, owned.get(), 0, nullptr);
  if (thread) {
    owned.release();  // the thread deletes it
    thread_ = reinterpret_cast<HANDLE>(thread);
  }
}

Win32Worker::~Win32Worker() {
  Join();
  if (thread_) CloseHandle(thread_);
}

unsigned __stdcall Win32Worker::Run(void* body) {
  std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
  try {
    (*owned)();
  } catch (...) {
    // An error inside a worker ends it quietly.
  }
  return 0;
}

void Win32Worker::Join() {
  if (!thread_) return;
  if (GetCurrentThreadId() != mainThreadId_) {
    WaitForSingleObject(thread_, INFINITE);
    return;
  }
  // The thread comes first because the lowest signalled index wins: once it has ended, the wait
  // gives WAIT_OBJECT_0 and the loop stops, even with the event set.
  const HANDLE handles[2] = {thread_, calls_.PendingEvent()};
  calls_.SetMainWaits(true);
  while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) calls_.RunPending();
  calls_.SetMainWaits(false);
}

bool Win32Worker::Finished() const { return !thread_ || WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }

}  // namespace platform::win32
