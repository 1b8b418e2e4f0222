/*
 * Checks how worker threads hand calls to the main thread of a HeadlessPlatform, and how its
 * message loop and simulated clock behave. The test body plays the main thread: a worker blocks in
 * InvokeOnMainThread until the test runs the call through RunPendingCalls, Join or RunMessageLoop.
 * Plain variables are therefore enough for what the calls touch, while flags that a worker sets or
 * reads directly are atomic.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace platform::headless {
namespace {

using namespace std::chrono_literals;

// Generous: only reached when the code under test is broken.
constexpr auto kHang = 10s;

TEST(MainThreadQueue, WorkerBlocksUntilTheMainThreadRunsItsCall) {
  HeadlessPlatform desktop;
  std::atomic<bool> returned{false};
  std::thread::id ranOn;
  auto worker = desktop.StartWorker([&] {
    desktop.InvokeOnMainThread([&] { ranOn = std::this_thread::get_id(); });
    returned = true;
  });

  // Waiting first makes the next check reliable: the call is queued but nothing has run it, so the
  // worker cannot have got past InvokeOnMainThread.
  ASSERT_TRUE(desktop.WaitForPendingCall(kHang));
  EXPECT_FALSE(returned);
  EXPECT_EQ(desktop.RunPendingCalls(), 1u);
  worker->Join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadQueue, CallsFromSeveralWorkersNeverOverlap) {
  HeadlessPlatform desktop;
  constexpr int kWorkers = 4, kCallsEach = 25;
  int inside = 0, mostInside = 0, total = 0;  // main thread only
  std::vector<std::unique_ptr<WorkerThread>> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.push_back(desktop.StartWorker([&] {
      for (int i = 0; i < kCallsEach; ++i) {
        desktop.InvokeOnMainThread([&] {
          // If a second call started while this one pumps messages, inside would reach 2 and
          // mostInside would keep that peak.
          mostInside = std::max(mostInside, ++inside);
          desktop.ProcessMessages();  // a handler that pumps messages must not start another call
          --inside;
          ++total;
        });
      }
    }));
  }
  // Join has to run queued calls while it waits. A plain thread join would deadlock here, with the
  // workers waiting for this thread. All 4 * 25 = 100 calls are done once the last worker has
  // ended.
  for (auto& worker : workers) worker->Join();
  EXPECT_EQ(total, kWorkers * kCallsEach);
  EXPECT_EQ(mostInside, 1);
}

TEST(MainThreadQueue, CallOnTheMainThreadRunsAtOnce) {
  HeadlessPlatform desktop;
  bool ran = false;
  desktop.InvokeOnMainThread([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(desktop.PendingCalls(), 0u);
}

TEST(MainThreadQueue, ErrorOfTheCallReachesTheWorker) {
  HeadlessPlatform desktop;
  std::atomic<bool> caught{false};
  auto worker = desktop.StartWorker([&] {
    try {
      desktop.InvokeOnMainThread([] { throw std::runtime_error("tick failed"); });
    } catch (const std::runtime_error&) {
      caught = true;
    }
  });
  worker->Join();
  EXPECT_TRUE(caught);
}

TEST(MainThreadQueue, MessageLoopServesWorkersUntilTheyEnd) {
  HeadlessPlatform desktop;
  int calls = 0;
  auto worker = desktop.StartWorker([&] {
    for (int i = 0; i < 3; ++i) desktop.InvokeOnMainThread([&] { ++calls; });
  });
  // No one calls Quit here: the loop returns by itself once the worker has ended, after its three
  // calls.
  desktop.RunMessageLoop();
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(worker->Finished());
}

TEST(MainThreadQueue, PostedTaskCanEndTheMessageLoop) {
  HeadlessPlatform desktop;
  std::atomic<bool> stop{false};
  auto idleWorker = desktop.StartWorker([&] {
    while (!stop) desktop.Sleep(1);
  });
  desktop.Post([&] { desktop.Quit(); });
  desktop.RunMessageLoop();
  EXPECT_TRUE(desktop.QuitRequested());
  // The worker loops until this is set, so it must come before the end of the scope. desktop and
  // stop are declared before the worker and so outlive it.
  stop = true;
}

TEST(MainThreadQueue, SleepMovesTheClockOnlyOnTheMainThread) {
  HeadlessPlatform desktop;
  desktop.Clock().Set(1000);
  desktop.Sleep(15);
  EXPECT_EQ(desktop.TickCount(), 1015u);
  // A worker's Sleep leaves the simulated time alone, so the count stays at 1015 however many
  // workers idle.
  auto worker = desktop.StartWorker([&] { desktop.Sleep(1); });
  worker->Join();
  EXPECT_EQ(desktop.TickCount(), 1015u);
}

TEST(MainThreadQueue, TickCountWrapsAt32Bits) {
  HeadlessPlatform desktop;
  desktop.Clock().Set(0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, and the low 32 bits leave 0x10.
  desktop.Clock().Advance(0x20);
  EXPECT_EQ(desktop.TickCount(), 0x10u);
}

}  // namespace
}  // namespace platform::headless
