/*
 * Tests a TSAG group, its strips and its effects on a headless desktop whose clock the tests move
 * by hand. Tests drive the group in two ways: most set the clock and call Tick() directly, while
 * the last ones let the group's own frame clock post a call, which RunPendingCalls then runs on
 * the test thread. Adding an effect restarts all effects and asks for one recomposition, so the
 * first Tick after it reports a change even when nothing steps. The fixture counts those reports
 * in changes_, and tests check the count together with the Frame values.
 */
#include "animation/group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/effect_object.h"
#include "document/component_stream.h"
#include "platform/headless/headless_platform.h"
#include "tests/animation/test_images.h"
#include "document/card_signature.h"

namespace animation {
namespace {

using document::Bytes;
using document::MemoryStream;
using gfx::Bitmap;
using namespace testing_images;

constexpr gfx::Pixel kBackground = 0x123456;

class GroupTest : public testing::Test {
 protected:
  void SetUp() override {
    group_.SetOnChange([this](TSAG& sender) {
      EXPECT_EQ(&sender, &group_);
      ++changes_;
    });
  }

  // The image is frames * frameWidth pixels wide, because a strip derives its frame count from
  // image width and pW: 3 frames of 10 need 30 columns. The group owns the strip; the pointer ends
  // with Reset or with a Purge that removes it. Different seeds give images that can be told
  // apart.
  TSAN* NewStrip(int frames, int frameWidth = 10, int height = 10, int seed = 0) {
    TSAN* strip = group_.NewStrip();
    EXPECT_NE(strip, nullptr);
    strip->SetpI(PackedBmp(Gradient(frames * frameWidth, height, seed)));
    strip->SetpW(frameWidth);
    return strip;
  }

  TEffectRecord On(int32_t strip, int32_t x = 0, int32_t y = 0) {
    TEffectRecord effect;
    effect.StripIndex = strip;
    effect.X = x;
    effect.Y = y;
    return effect;
  }

  // AddEffect stores the record as inactive whatever its Active says, so the flag has to be set on
  // the stored copy afterwards.
  int32_t AddActive(const TEffectRecord& effect) {
    const int32_t index = group_.AddEffect(effect);
    EXPECT_GE(index, 0);
    if (index >= 0) group_.Effect(index).Active = true;
    return index;
  }

  std::vector<int32_t> StripIndexes() const {
    std::vector<int32_t> indexes;
    // EffectHigh is the last index in use, not a count. It is -1 for an empty group, and the loop
    // then runs zero times.
    for (int32_t i = 0; i <= group_.EffectHigh(); ++i)
      indexes.push_back(group_.Effect(i).StripIndex);
    return indexes;
  }

  // Members are destroyed in reverse order, so the desktop has to stand before the group: the
  // group is built on it and may still run a pending tick on it while being destroyed.
  platform::headless::HeadlessPlatform desktop_;
  int changes_ = 0;  // outlives the group, whose last pending tick may still report a change
  TSAG group_{desktop_};
};

TEST_F(GroupTest, NewGroupIsEmptyAndWritesOnlyItsCounts) {
  EXPECT_EQ(group_.StripHigh(), -1);
  EXPECT_EQ(group_.EffectHigh(), -1);
  // Unused slots give the shared filler strip instead of null.
  for (int32_t i = 0; i < TSAG::kMaxStrips; ++i) EXPECT_EQ(group_.Strip(i), &group_.FillerStrip());
  Bitmap canvas(20, 20, kBackground);
  group_.SetCanvas(&canvas);
  group_.DrawAll();
  EXPECT_TRUE(SameImage(canvas, Bitmap(20, 20, kBackground)));

  MemoryStream out;
  ASSERT_TRUE(group_.SaveToStream(out));
  // The length is passed because the text holds zero bytes, at which a plain C string would end:
  // three entries of 6 bytes and two closing zeros make 20.
  EXPECT_EQ(out.Data(), document::StreamSignature() + std::string("\x04TSAG\x00"
                                                                 "\x03pAC\x02\xFF"
                                                                 "\x03pEC\x02\xFF"
                                                                 "\x00\x00",
                                                                 20));
  out.Seek(0);
  ASSERT_TRUE(group_.LoadFromStream(out, false));
  EXPECT_EQ(group_.StripHigh(), -1);
  EXPECT_EQ(group_.EffectHigh(), -1);
}

TEST_F(GroupTest, RemovingAStripRenumbersTheRest) {
  NewStrip(1);
  NewStrip(1);
  TSAN* last = NewStrip(1);
  AddActive(On(2));
  AddActive(On(0));
  AddActive(On(2));
  group_.Purge(true);  // strip 1 is shown by nothing
  // Strip 2 moves down into slot 1, so the effects' strip indexes 2, 0, 2 have to become 1, 0, 1
  // to go on showing the same images.
  EXPECT_EQ(group_.StripHigh(), 1);
  EXPECT_EQ(group_.Strip(1), last);
  EXPECT_EQ(last->Index(), 1);
  EXPECT_EQ(group_.Strip(2), &group_.FillerStrip());
  EXPECT_EQ(StripIndexes(), (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(GroupTest, RemovingAStripDropsTheEffectsThatShowIt) {
  NewStrip(1);
  TSAN* second = NewStrip(1);
  group_.AddEffect(On(0, 1));  // A and C stay inactive, so only B keeps its strip
  AddActive(On(1, 2));
  group_.AddEffect(On(0, 3));
  group_.Purge(true);
  // Strip 0 takes the first and third effects with it. The one with X 2 moves from index 1 to 0,
  // and its StripIndex drops from 1 to 0 along with its strip.
  EXPECT_EQ(group_.StripHigh(), 0);
  EXPECT_EQ(group_.Strip(0), second);
  ASSERT_EQ(group_.EffectHigh(), 0);
  EXPECT_EQ(group_.Effect(0).X, 2);
  EXPECT_EQ(group_.Effect(0).StripIndex, 0);
}

TEST_F(GroupTest, TablesAreLimited) {
  for (int i = 0; i < TSAG::kMaxStrips; ++i) ASSERT_NE(group_.NewStrip(), nullptr) << i;
  // A full table refuses the addition and stays as it was: null for a strip, -1 for an effect.
  EXPECT_EQ(group_.NewStrip(), nullptr);
  EXPECT_EQ(group_.StripHigh(), 199);
  for (int i = 0; i < TSAG::kMaxEffects; ++i) ASSERT_EQ(group_.AddEffect(On(i % 200)), i);
  EXPECT_EQ(group_.AddEffect(On(0)), -1);
  EXPECT_EQ(group_.EffectHigh(), 999);
}

TEST_F(GroupTest, EffectsMustNameAnExistingStrip) {
  NewStrip(1);
  EXPECT_EQ(group_.AddEffect(On(-1)), -1);
  EXPECT_EQ(group_.AddEffect(On(1)), -1);
  // The refused effects used up no index, so the first accepted one gets 0.
  EXPECT_EQ(group_.AddEffect(On(0)), 0);
}

TEST_F(GroupTest, AddingAnEffectTakesTheStripsSizeAndRestartsAll) {
  NewStrip(3, 12, 7);
  desktop_.Clock().Set(100);
  TEffectRecord first = On(0);
  first.Delay = 10;
  first.Active = true;  // AddEffect adds it inactive
  ASSERT_EQ(group_.AddEffect(first), 0);
  const TEffectRecord& stored = group_.Effect(0);
  EXPECT_FALSE(stored.Active);
  EXPECT_EQ(stored.Width, 12);
  EXPECT_EQ(stored.Height, 7);
  EXPECT_EQ(stored.FrameCount, 3);
  group_.Effect(0).Active = true;
  // Added at 100 with a delay of 10, the effect is due at exactly 110 and steps from frame 1 to 2.
  desktop_.Clock().Set(110);
  group_.Tick();
  EXPECT_EQ(group_.Effect(0).Frame, 2);

  // Adding a second effect restarts the first one too: its frame returns from 2 to 1 and its
  // LastStep becomes the current 115, while Active is kept.
  desktop_.Clock().Set(115);
  group_.AddEffect(On(0));
  EXPECT_EQ(group_.Effect(0).Frame, 1);
  EXPECT_EQ(group_.Effect(0).LastStep, 115u);
  EXPECT_TRUE(group_.Effect(0).Active);
}

TEST_F(GroupTest, KeepInsidePullsTenPixelsOntoTheCanvas) {
  Bitmap canvas(300, 200, kBackground);
  group_.SetCanvas(&canvas);
  NewStrip(1, 50, 40);
  AddActive(On(0));
  struct Case { int32_t x, y, wantX, wantY; bool unchanged; };
  // Ten pixels must stay visible on each axis. For a 50 x 40 effect on a 300 x 200 canvas, x runs
  // from 10 - 50 = -40 to 300 - 10 = 290 and y from 10 - 40 = -30 to 200 - 10 = 190. The last case
  // checks that extreme values are clamped without overflowing.
  for (auto c : {Case{0, 0, 0, 0, true}, Case{-40, -30, -40, -30, true},
                 Case{290, 190, 290, 190, true}, Case{-41, 5, -40, 5, false},
                 Case{500, 191, 290, 190, false}, Case{INT32_MIN, INT32_MAX, -40, 190, false}}) {
    int32_t x = c.x, y = c.y;
    EXPECT_EQ(group_.KeepInside(0, x, y), c.unchanged) << c.x << "," << c.y;
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
  int32_t x = 7, y = 8;
  // There is no effect 1, so the call fails and leaves both coordinates alone.
  EXPECT_FALSE(group_.KeepInside(1, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);

  // Drawing applies the same limits and writes the result back to the record. X 500 becomes 290,
  // so the effect's left edge shows at column 290 and column 289 keeps the background.
  group_.Effect(0).X = 500;
  group_.DrawAll();
  EXPECT_EQ(group_.Effect(0).X, 290);
  EXPECT_EQ(canvas.At(290, 0), Gradient(50, 40).At(0, 0));
  EXPECT_EQ(canvas.At(289, 0), kBackground);
}

TEST_F(GroupTest, DrawsActiveEffectsInOrderLaterOnTop) {
  Bitmap canvas(30, 30, kBackground);
  group_.SetCanvas(&canvas);
  NewStrip(1, 10, 10, 0);
  NewStrip(1, 10, 10, 100);
  AddActive(On(0, 0, 0));
  AddActive(On(1, 5, 5));
  group_.AddEffect(On(1, 20, 20));  // inactive: not drawn
  group_.DrawAll();
  const Bitmap first = Gradient(10, 10, 0), second = Gradient(10, 10, 100);
  EXPECT_EQ(canvas.At(2, 2), first.At(2, 2));
  // Both effects cover (6, 6). The second starts at (5, 5), so its own pixel (1, 1) is seen there.
  EXPECT_EQ(canvas.At(6, 6), second.At(1, 1));
  EXPECT_EQ(canvas.At(25, 25), kBackground);
}

TEST_F(GroupTest, NoneSelectsTheOwnSurface) {
  Bitmap canvas(30, 30);
  group_.SetCanvas(&canvas);
  EXPECT_EQ(&group_.Canvas(), &canvas);
  group_.SetCanvas(nullptr);
  // Canvas() returns a reference, so null has to select a bitmap that exists and has pixels.
  EXPECT_NE(&group_.Canvas(), &canvas);
  EXPECT_FALSE(group_.Canvas().Empty());
}

TEST_F(GroupTest, StoppedGroupStepsNothingThenEachDueEffectOnce) {
  NewStrip(4);
  desktop_.Clock().Set(1000);
  TEffectRecord effect = On(0);
  effect.Delay = 100;
  AddActive(effect);
  AddActive(effect);
  group_.Tick();  // the restart asks for one recomposition
  EXPECT_EQ(changes_, 1);

  group_.SetStopped(true);
  desktop_.Clock().Set(1350);
  group_.Tick();
  EXPECT_EQ(group_.Effect(0).Frame, 1);
  EXPECT_EQ(changes_, 1);

  // Started again at 1350, both effects are 250 ms overdue, yet each steps once and counts its
  // next delay from 1350. Making up for lost time would step them again in the second Tick at the
  // same moment. Two steps in one Tick still give one change report.
  group_.SetStopped(false);
  group_.Tick();
  EXPECT_EQ(group_.Effect(0).Frame, 2);  // late, but stepped only once
  EXPECT_EQ(group_.Effect(1).Frame, 2);
  EXPECT_EQ(changes_, 2);
  group_.Tick();
  EXPECT_EQ(changes_, 2);
  desktop_.Clock().Set(1450);
  group_.Tick();
  EXPECT_EQ(group_.Effect(0).Frame, 3);
  EXPECT_EQ(changes_, 3);
}

TEST_F(GroupTest, SteppingUsesTheStripsLiveFrameCount) {
  TSAN* strip = NewStrip(2);
  desktop_.Clock().Set(0);
  TEffectRecord effect = On(0);
  effect.Delay = 10;
  AddActive(effect);
  strip->SetpI(PackedBmp(Gradient(30, 10)));  // now three frames
  std::vector<int32_t> frames;
  for (uint32_t now = 10; now <= 40; now += 10) {
    desktop_.Clock().Set(now);
    group_.Tick();
    frames.push_back(group_.Effect(0).Frame);
  }
  // The record took a frame count of 2 when it was added. Stepping by that stored count would give
  // 2, 1, 2, 1 instead of reaching frame 3.
  EXPECT_EQ(frames, (std::vector<int32_t>{2, 3, 1, 2}));
}

TEST_F(GroupTest, AFailingChangeHandlerLeavesTheGroupTicking) {
  NewStrip(2);
  TEffectRecord effect = On(0);
  effect.Delay = 10;
  AddActive(effect);
  const int before = changes_;
  group_.SetOnChange([this](TSAG&) {
    ++changes_;
    throw std::runtime_error("repaint failed");
  });
  // This Tick reports the recomposition asked for by AddEffect and the next one reports the step.
  // Both handlers throw, yet the step to frame 2 is kept.
  group_.Tick();
  desktop_.Clock().Advance(10);
  group_.Tick();
  EXPECT_EQ(changes_ - before, 2);
  EXPECT_EQ(group_.Effect(0).Frame, 2);
}

TEST_F(GroupTest, PressNotifiesOnce) {
  EXPECT_TRUE(group_.PointerInput(1, 3, 4));
  EXPECT_TRUE(group_.PointerInput(1, 5, 6));
  // A change is reported when the state goes from 0 to 1. Moving while pressed, releasing, or
  // coming from another state such as 7 reports nothing; the return value just tells whether the
  // new state is 1.
  EXPECT_EQ(changes_, 1);
  EXPECT_FALSE(group_.PointerInput(0, 5, 6));
  EXPECT_FALSE(group_.PointerInput(0, 5, 6));
  EXPECT_EQ(changes_, 1);
  EXPECT_FALSE(group_.PointerInput(7, 0, 0));
  EXPECT_TRUE(group_.PointerInput(1, 0, 0));  // the last state was 7, not 0
  EXPECT_EQ(changes_, 1);
  group_.PointerInput(0, 0, 0);
  group_.PointerInput(1, 0, 0);
  EXPECT_EQ(changes_, 2);
}

TEST_F(GroupTest, HookedWindowHandlersPassEveryEventOn) {
  std::vector<std::string> seen;
  platform::WindowHandlers previous;
  previous.mouseDown = [&](platform::MouseButton, int x, int y) {
    seen.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  previous.paint = [&] { seen.push_back("paint"); };
  platform::WindowHandlers own = group_.HookWindow(previous);
  own.mouseDown(platform::MouseButton::Left, 3, 4);
  own.paint();
  // The previous handlers have no keyDown, so the hooked one must check for that before passing
  // the event on.
  own.keyDown(27);  // nothing behind it
  EXPECT_EQ(seen, (std::vector<std::string>{"down 3,4", "paint"}));
}

TEST_F(GroupTest, ResetDestroysEverything) {
  NewStrip(1);
  AddActive(On(0));
  // Uses up the recomposition asked for by AddEffect, so that the one further change counted below
  // belongs to Reset.
  group_.Tick();
  const int before = changes_;
  group_.Reset();
  EXPECT_EQ(group_.StripHigh(), -1);
  EXPECT_EQ(group_.EffectHigh(), -1);
  EXPECT_EQ(group_.Strip(0), &group_.FillerStrip());
  group_.Tick();
  EXPECT_EQ(changes_, before + 1);
}

TEST_F(GroupTest, DestroyingRunsAPendingTick) {
  // Both groups share the desktop, and a tick from the fixture's group would also satisfy the wait
  // below.
  group_.Clock().SetEnabled(false);  // only the group under test ticks
  int ticks = 0;
  {
    TSAG group(desktop_);
    group.SetOnChange([&](TSAG&) { ++ticks; });
    // Restart asks for a recomposition, which gives a group without effects something to report in
    // its pending tick. That tick runs inside the destructor, so ticks is declared outside the
    // block.
    group.Restart();
    desktop_.Clock().Advance(9);
    ASSERT_TRUE(desktop_.WaitForPendingCall(std::chrono::seconds(5)));
  }
  EXPECT_EQ(ticks, 1);
}

TEST_F(GroupTest, TheFrameClockDrivesTheTicks) {
  NewStrip(2);
  TEffectRecord effect = On(0);
  effect.Delay = 20;
  AddActive(effect);
  desktop_.Clock().Advance(20);
  ASSERT_TRUE(desktop_.WaitForPendingCall(std::chrono::seconds(5)));
  desktop_.RunPendingCalls();
  EXPECT_EQ(group_.Effect(0).Frame, 2);
  // The same tick carries the restart's recomposition and the step to frame 2, and reports them as
  // one change.
  EXPECT_EQ(changes_, 1);
}

// The clock rests whenever no effect can step before a later moment.
TEST_F(GroupTest, TheClockRestsWhileNothingCanChange) {
  // These waits pass in real time, for the polling thread's sake. The desktop clock stands still
  // meanwhile, so whether a tick is due depends on the Advance calls alone.
  auto tickPending = [&] { return desktop_.WaitForPendingCall(std::chrono::milliseconds(30)); };
  auto runTick = [&] {
    return desktop_.WaitForPendingCall(std::chrono::seconds(5)) && desktop_.RunPendingCalls() == 1;
  };
  // Nothing to show: after the first tick nothing ticks at all.
  desktop_.Clock().Advance(9);
  ASSERT_TRUE(runTick());
  desktop_.Clock().Advance(60000);
  EXPECT_FALSE(tickPending());

  // A new effect wakes it; the next tick is due when the effect's delay has passed.
  NewStrip(2);
  TEffectRecord effect = On(0);
  effect.Delay = 100;
  AddActive(effect);
  ASSERT_TRUE(runTick());
  EXPECT_EQ(group_.Effect(0).Frame, 1);
  desktop_.Clock().Advance(99);
  EXPECT_FALSE(tickPending());
  desktop_.Clock().Advance(1);
  ASSERT_TRUE(runTick());
  EXPECT_EQ(group_.Effect(0).Frame, 2);

  // Stopped, it rests until started again.
  group_.SetStopped(true);
  desktop_.Clock().Advance(100);
  // One more tick comes after stopping. It steps nothing, and from then on the clock rests.
  ASSERT_TRUE(runTick());
  desktop_.Clock().Advance(1000);
  EXPECT_FALSE(tickPending());
  group_.SetStopped(false);
  ASSERT_TRUE(runTick());
  // Long overdue, the effect still steps once, and from frame 2 of 2 that wraps round to 1.
  EXPECT_EQ(group_.Effect(0).Frame, 1);
}

}  // namespace
}  // namespace animation
