#include "animation/fast_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/headless/headless_platform.h"

namespace animation {
namespace {

using namespace std::chrono_literals;

// Long enough for the polling thread to notice a change many times over; only reached when a
// tick that should come does not.
constexpr auto kPatience = 5s;
// How long to watch for a tick that must not come.
constexpr auto kQuiet = 30ms;

class FastTimerTest : public testing::Test {
 protected:
  // Hands the next tick over and runs it; false when none came.
  bool RunNextTick() {
    if (!desktop_.WaitForPendingCall(kPatience)) return false;
    return desktop_.RunPendingCalls() == 1;
  }
  bool TickPending() { return desktop_.WaitForPendingCall(kQuiet); }

  platform::headless::HeadlessPlatform desktop_;
};

TEST_F(FastTimerTest, IntervalIsClamped) {
  TFastTimer clock(desktop_);
  EXPECT_EQ(clock.Interval(), 1000);
  EXPECT_TRUE(clock.Enabled());
  clock.SetInterval(-5);
  EXPECT_EQ(clock.Interval(), 0);
  clock.SetInterval(5000);
  EXPECT_EQ(clock.Interval(), 1000);
}

TEST_F(FastTimerTest, TicksOnTheMainThreadOnceTheIntervalHasPassed) {
  const auto mainThread = std::this_thread::get_id();
  int ticks = 0;
  TFastTimer clock(desktop_);
  clock.SetEnabled(false);
  clock.SetInterval(8);
  clock.SetOnTick([&](TFastTimer& sender) {
    EXPECT_EQ(&sender, &clock);
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++ticks;
  });
  clock.SetEnabled(true);
  // The period is measured from the thread's start, taken before this point.
  desktop_.Clock().Advance(9);
  ASSERT_TRUE(RunNextTick());
  EXPECT_EQ(ticks, 1);
  desktop_.Clock().Advance(8);
  EXPECT_FALSE(TickPending());  // strictly more than the interval
  desktop_.Clock().Advance(1);
  ASSERT_TRUE(RunNextTick());
  EXPECT_EQ(ticks, 2);
}

TEST_F(FastTimerTest, NextPeriodStartsWhenTheHandlerReturns) {
  TFastTimer clock(desktop_);
  clock.SetInterval(8);
  clock.SetOnTick([&](TFastTimer&) { desktop_.Clock().Advance(50); });  // a slow handler
  desktop_.Clock().Advance(9);
  ASSERT_TRUE(RunNextTick());
  // The 50 ms spent in the handler count for nothing.
  desktop_.Clock().Advance(8);
  EXPECT_FALSE(TickPending());
  desktop_.Clock().Advance(1);
  EXPECT_TRUE(RunNextTick());
}

TEST_F(FastTimerTest, TicksNeverOverlapOrQueueUp) {
  std::atomic<int> running{0};
  int ticks = 0;
  TFastTimer clock(desktop_);
  clock.SetInterval(8);
  clock.SetOnTick([&](TFastTimer&) {
    EXPECT_EQ(running.fetch_add(1), 0);
    // Time runs on far past the interval while the tick is handled, yet the thread waits.
    desktop_.Clock().Advance(100);
    EXPECT_FALSE(TickPending());
    ++ticks;
    running.fetch_sub(1);
  });
  for (int i = 0; i < 5; ++i) {
    desktop_.Clock().Advance(9);
    ASSERT_TRUE(RunNextTick());
  }
  EXPECT_EQ(ticks, 5);
}

TEST_F(FastTimerTest, DisabledOrZeroIntervalGivesNoTicks) {
  int ticks = 0;
  TFastTimer clock(desktop_);
  clock.SetInterval(8);
  clock.SetOnTick([&](TFastTimer&) { ++ticks; });
  clock.SetEnabled(false);
  desktop_.Clock().Advance(5000);
  EXPECT_FALSE(TickPending());
  clock.SetInterval(0);
  clock.SetEnabled(true);
  EXPECT_FALSE(TickPending());
  // The disabled stretch counts: the first tick comes as soon as ticking is allowed again.
  clock.SetInterval(8);
  ASSERT_TRUE(RunNextTick());
  EXPECT_EQ(ticks, 1);
}

TEST_F(FastTimerTest, AFailingHandlerDoesNotStopTheClock) {
  int ticks = 0;
  TFastTimer clock(desktop_);
  clock.SetInterval(8);
  clock.SetOnTick([&](TFastTimer&) {
    ++ticks;
    throw std::runtime_error("tick failed");
  });
  for (int i = 0; i < 3; ++i) {
    desktop_.Clock().Advance(9);
    ASSERT_TRUE(RunNextTick());
  }
  EXPECT_EQ(ticks, 3);
}

TEST_F(FastTimerTest, DestroyingCompletesAPendingTick) {
  int ticks = 0;
  {
    TFastTimer clock(desktop_);
    clock.SetInterval(8);
    clock.SetOnTick([&](TFastTimer&) { ++ticks; });
    desktop_.Clock().Advance(9);
    ASSERT_TRUE(desktop_.WaitForPendingCall(kPatience));
    EXPECT_EQ(ticks, 0);
  }
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(desktop_.PendingCalls(), 0u);
}

TEST_F(FastTimerTest, ARestHoldsTicksBackUntilItsEndOrAWake) {
  int ticks = 0;
  TFastTimer clock(desktop_);
  clock.SetInterval(8);
  clock.SetOnTick([&](TFastTimer&) { ++ticks; });
  clock.Rest();
  desktop_.Clock().Advance(5000);
  EXPECT_FALSE(TickPending());
  clock.Wake();
  ASSERT_TRUE(RunNextTick());

  // Each tick ends a rest: a handler that says nothing is ticked by the interval alone.
  desktop_.Clock().Advance(9);
  ASSERT_TRUE(RunNextTick());

  const uint32_t due = desktop_.TickCount() + 100;
  clock.RestUntil(due);
  desktop_.Clock().Advance(99);
  EXPECT_FALSE(TickPending());
  desktop_.Clock().Advance(1);
  ASSERT_TRUE(RunNextTick());
  EXPECT_EQ(ticks, 3);
}

TEST_F(FastTimerTest, ARestThatEndsBeforeTheIntervalChangesNothing) {
  TFastTimer clock(desktop_);
  clock.SetInterval(8);
  clock.SetOnTick([&](TFastTimer& sender) { sender.RestUntil(desktop_.TickCount() + 2); });
  desktop_.Clock().Advance(9);
  ASSERT_TRUE(RunNextTick());
  desktop_.Clock().Advance(8);
  EXPECT_FALSE(TickPending());
  desktop_.Clock().Advance(1);
  EXPECT_TRUE(RunNextTick());
}

}  // namespace
}  // namespace animation
