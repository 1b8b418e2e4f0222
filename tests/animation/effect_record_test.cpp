/*
 * Exercises the timing rules of a single effect record, with no group and no clock: the tick count
 * is passed in as a number. StartState prepares the record, IsDue decides whether a step is owed
 * at a tick, and Step advances frame, blink and scroll together. IsDue can itself change the
 * record of a still effect, so it is not a mere query. Step does not check the delay, which lets
 * some tests call it directly.
 */
#include "animation/effect_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace animation {
namespace {

TEffectRecord Running(int32_t delay, int32_t frameCount) {
  TEffectRecord e;
  e.Delay = delay;
  // This is the stored count that IsDue looks at. Step takes the strip's current count as an
  // argument, and the two may differ.
  e.FrameCount = frameCount;
  e.Active = true;
  return e;
}

// Steps whenever due, one check per millisecond from `from` to `to`; records the ticks stepped on.
std::vector<uint32_t> RunTicks(TEffectRecord& e, uint32_t from, uint32_t to, int32_t frames) {
  std::vector<uint32_t> stepped;
  // The end tick is exclusive, and the test is != rather than < so that a range may run across the
  // wrap to 0.
  for (uint32_t now = from; now != to; ++now) {
    if (IsDue(e, now)) {
      Step(e, now, frames);
      stepped.push_back(now);
    }
  }
  return stepped;
}

TEST(EffectRecord, BlinkStartingHiddenAlternatesWithEachStep) {
  TEffectRecord e = Running(100, 3);
  e.Flash = 1;
  StartState(e, 1000);
  EXPECT_TRUE(IsHidden(e));
  EXPECT_FALSE(IsDue(e, 1099));
  struct Expected { int32_t frame; bool hidden; };
  // Three frames against a two-state blink: the two cycles drift, so frame 2 appears once shown
  // and once hidden.
  const Expected sequence[] = {{2, false}, {3, true}, {1, false}, {2, true}};
  uint32_t now = 1100;
  for (const auto& want : sequence) {
    ASSERT_TRUE(IsDue(e, now));
    Step(e, now, 3);
    EXPECT_EQ(e.Frame, want.frame);
    EXPECT_EQ(IsHidden(e), want.hidden);
    EXPECT_FALSE(IsDue(e, now + 99));
    now += 100;
  }
}

TEST(EffectRecord, LatenessIsNotMadeUp) {
  TEffectRecord e = Running(100, 4);
  StartState(e, 0);
  EXPECT_EQ(RunTicks(e, 0, 130, 4), (std::vector<uint32_t>{100}));
  // A late tick at 250 steps once; the next step is measured from there.
  EXPECT_TRUE(IsDue(e, 250));
  Step(e, 250, 4);
  EXPECT_FALSE(IsDue(e, 349));
  EXPECT_TRUE(IsDue(e, 350));
}

TEST(EffectRecord, FlashTwoStartsShown) {
  TEffectRecord e = Running(50, 1);
  e.Flash = 2;
  StartState(e, 0);
  EXPECT_FALSE(IsHidden(e));
  ASSERT_TRUE(IsDue(e, 50));  // one frame, but it blinks
  Step(e, 50, 1);
  EXPECT_TRUE(IsHidden(e));
  EXPECT_EQ(e.Frame, 1);
}

TEST(EffectRecord, OneStillFrameIsNeverDue) {
  TEffectRecord e = Running(100, 1);
  StartState(e, 0);
  EXPECT_TRUE(RunTicks(e, 0, 5000, 1).empty());
  EXPECT_EQ(e.Frame, 1);
  EXPECT_FALSE(IsHidden(e));
}

TEST(EffectRecord, StillEffectReturnsToFrameOneOnce) {
  TEffectRecord e = Running(0, 5);
  e.Frame = 3;
  e.Flash = 1;  // a still effect never blinks
  EXPECT_FALSE(IsHidden(e));
  // With a delay of 0, IsDue resets the frame to 1 by itself and reports true once for that
  // change; no Step is called here. With the frame at 1 there is nothing left to do, so later
  // calls give false.
  EXPECT_TRUE(IsDue(e, 10));
  EXPECT_EQ(e.Frame, 1);
  EXPECT_FALSE(IsDue(e, 20));
  EXPECT_FALSE(IsDue(e, 100000));
}

TEST(EffectRecord, InactiveOrNegativeDelayNeverSteps) {
  TEffectRecord inactive = Running(10, 5);
  inactive.Active = false;
  inactive.Frame = 3;
  EXPECT_FALSE(IsDue(inactive, 1000));
  EXPECT_EQ(inactive.Frame, 3);

  // A negative delay differs from 0: the frame is left at 3 instead of going back to 1.
  TEffectRecord negative = Running(-10, 5);
  negative.Frame = 3;
  EXPECT_FALSE(IsDue(negative, 1000));
  EXPECT_EQ(negative.Frame, 3);
}

TEST(EffectRecord, StoredFrameCountDecidesDueButLiveCountCycles) {
  TEffectRecord e = Running(10, 3);
  StartState(e, 0);
  std::vector<int32_t> frames;
  for (uint32_t now = 10; now <= 60; now += 10) {
    ASSERT_TRUE(IsDue(e, now));
    // The live count of 5 rules the cycle, so the frames run past the stored 3 and return to 1
    // only after 5.
    Step(e, now, 5);
    frames.push_back(e.Frame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{2, 3, 4, 5, 1, 2}));
}

struct ScrollCase {
  int32_t speed;
  std::vector<int32_t> displacements;  // start state first
};

class ScrollSequence : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollSequence, WrapsAroundTheBox) {
  for (bool vertical : {false, true}) {
    TEffectRecord e = Running(10, 1);
    (vertical ? e.SpeedV : e.SpeedH) = GetParam().speed;
    StartState(e, 0);
    std::vector<int32_t> seen{vertical ? e.ScrollV : e.ScrollH};
    for (size_t i = 1; i < GetParam().displacements.size(); ++i) {
      // Called with tick 0 each time, since only the positions matter here and the delay plays no
      // part.
      Step(e, 0, 1);
      seen.push_back(vertical ? e.ScrollV : e.ScrollH);
    }
    EXPECT_EQ(seen, GetParam().displacements) << (vertical ? "vertical" : "horizontal");
    EXPECT_EQ(vertical ? e.ScrollH : e.ScrollV, 0);
  }
}

// A position at or past the far end is kept for one step, and the next step starts over. With
// speed 30, 80 goes to 110 and then to -100; with -25, -75 goes to -100 and then to 100. Speed 0
// stays centred at 0.
INSTANTIATE_TEST_SUITE_P(
    Speeds, ScrollSequence,
    testing::Values(
        ScrollCase{30, {-100, -70, -40, -10, 20, 50, 80, 110, -100, -70}},
        ScrollCase{-25, {100, 75, 50, 25, 0, -25, -50, -75, -100, 100, 75}},
        ScrollCase{150, {-100, -1, 98, 197, -100}},  // clamped to 99 at the first step
        ScrollCase{-400, {100, 1, -98, -197, 100}},
        ScrollCase{0, {0, 0, 0}}));

TEST(EffectRecord, SpeedsAreClampedAndStoredAtTheFirstStep) {
  TEffectRecord e = Running(10, 1);
  e.SpeedV = 150;
  e.SpeedH = -1000;
  StartState(e, 0);
  // StartState leaves the speed alone; the limit of 99 either way is applied by Step and written
  // back to the record.
  EXPECT_EQ(e.SpeedV, 150);
  Step(e, 10, 1);
  EXPECT_EQ(e.SpeedV, 99);
  EXPECT_EQ(e.SpeedH, -99);
}

TEST(EffectRecord, StartStateResetsRunningValues) {
  TEffectRecord e = Running(10, 4);
  e.Frame = 3;
  e.Flash = 2;
  e.FlashOn = false;
  e.SpeedH = 5;
  e.ScrollH = 42;
  e.ScrollV = 17;
  StartState(e, 777);
  EXPECT_EQ(e.Frame, 1);
  EXPECT_TRUE(e.FlashOn);
  EXPECT_EQ(e.ScrollH, -100);
  EXPECT_EQ(e.ScrollV, 0);
  EXPECT_EQ(e.LastStep, 777u);
}

TEST(EffectRecord, FrameOutsideTheStripStartsOver) {
  // An invalid frame goes to 1 rather than being counted on from: -7 would otherwise become -6,
  // and 9 would become 10.
  for (int32_t frame : {-7, 0, 9}) {
    TEffectRecord e = Running(10, 3);
    e.Frame = frame;
    Step(e, 0, 3);
    EXPECT_EQ(e.Frame, 1) << frame;
  }
}

TEST(EffectRecord, DueAtOnceWhenTheTickCountPassesTheSignedMaximum) {
  TEffectRecord e = Running(1000, 1);  // a still single frame: would never be due otherwise
  // Only 16 ms before 0x80000000, far less than the delay of 1000, so elapsed time cannot be what
  // makes the effect due there.
  e.LastStep = 0x7FFFFFF0u;
  EXPECT_FALSE(IsDue(e, 0x7FFFFFFFu));
  EXPECT_TRUE(IsDue(e, 0x80000000u));
}

// The delay of 100 is 0x64. After the step at 0xFFFFFFC8 the next tick would be 0x12C beyond
// 0xFFFFFF00, which 32-bit unsigned arithmetic wraps to 0x2C. The step after 0x1BC would fall at
// 0x220, outside the range.
TEST(EffectRecord, SteppingGoesOnAcrossTheWrapToZero) {
  TEffectRecord e = Running(100, 2);
  StartState(e, 0xFFFFFF00u);
  // Steps at ...FF64 and then 100 ms later, which lies past the wrap.
  EXPECT_EQ(RunTicks(e, 0xFFFFFF00u, 0x200u, 2),
            (std::vector<uint32_t>{0xFFFFFF64u, 0xFFFFFFC8u, 0x2Cu, 0x90u, 0xF4u, 0x158u, 0x1BCu}));
}

}  // namespace
}  // namespace animation
