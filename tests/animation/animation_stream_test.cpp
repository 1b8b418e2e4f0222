// The animation section as the group writes and reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/effect_object.h"
#include "animation/group.h"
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

// Makes a property setter out of a pointer to a data member, so that RawGroup can expose plain
// fields without writing a method for each.
template <typename Owner, typename Field>
auto Set(Field Owner::*field) {
  return [field](Owner& owner, Field value) { owner.*field = std::move(value); };
}

// A group stream put together by hand, with whatever counts and lists a test wants.
class RawGroup : public document::Component {
 public:
  // Uses the real group's class name, so that TSAG accepts the stream as its own.
  const char* ClassName() const override { return "TSAG"; }
  const document::PropertyList& Properties() const override {
    using namespace document;
    static const PropertyList list(
        Component::Properties(),
        {
            IntegerProperty<RawGroup>("pAC", &RawGroup::pAC, Set(&RawGroup::pAC)),
            IntegerProperty<RawGroup>("pEC", &RawGroup::pEC, Set(&RawGroup::pEC)),
            TextProperty<RawGroup>("pSANS", &RawGroup::strips, Set(&RawGroup::strips)),
            TextProperty<RawGroup>("pES", &RawGroup::effects, Set(&RawGroup::effects)),
        });
    return list;
  }

  void AddStrip(const Bitmap& image, int32_t frameWidth) {
    TSAN strip;
    strip.SetpI(PackedBmp(image));
    strip.SetpW(frameWidth);
    // The list is moved into a stream, extended and moved back. A new MemoryStream starts at
    // position 0, so without the Seek to its end the new strip would overwrite the first one.
    MemoryStream out(std::move(strips));
    out.Seek(out.Size());
    strip.WriteToStream(out);
    strips = std::move(out.Data());
  }
  void AddStripStream(const Bytes& bytes) { strips += bytes; }
  void AddEffect(const TAEO& effect) {
    MemoryStream out(std::move(effects));
    out.Seek(out.Size());
    document::WriteComponentStream(out, effect);
    effects = std::move(out.Data());
  }

  Bytes Stream() const {
    MemoryStream out;
    document::WriteComponentStream(out, *this);
    return std::move(out.Data());
  }

  // Both counts hold the index of the last entry, not the number of entries: -1 means an empty
  // list and 0 means one entry. Nothing ties them to the lists, so a test can make them disagree.
  int32_t pAC = -1;
  int32_t pEC = -1;
  Bytes strips;
  Bytes effects;
};

// The x value has no effect on loading; tests use it as a label to tell which effects survived.
TAEO EffectOn(int32_t strip, int32_t x = 0) {
  TAEO effect;
  effect.pID = strip;
  effect.pX = x;
  return effect;
}

class AnimationStreamTest : public testing::Test {
 protected:
  bool Load(const Bytes& stream) {
    MemoryStream in(stream);
    return group_.LoadFromStream(in, false);
  }
  std::vector<int32_t> EffectXs() const {
    // EffectHigh is the last index and is -1 for an empty group, so the loop then does not run.
    std::vector<int32_t> xs;
    for (int32_t i = 0; i <= group_.EffectHigh(); ++i) xs.push_back(group_.Effect(i).X);
    return xs;
  }

  platform::headless::HeadlessPlatform desktop_;
  int changes_ = 0;  // outlives the group, whose last pending tick may still report a change
  TSAG group_{desktop_};
};

TEST_F(AnimationStreamTest, WritesAndReadsBackStripsAndEffectsInOrder) {
  TSAG source(desktop_);
  TSAN* first = source.NewStrip();
  first->SetpI(PackedBmp(Gradient(40, 8)));
  first->SetpW(20);
  first->SetpD(300);
  first->SetpF(1);
  TSAN* second = source.NewStrip();
  second->SetpI(PackedBmp(Gradient(9, 9, 50)));
  second->SetpW(3);
  second->SetpT(true);
  second->SetpSV(-4);
  TEffectRecord a;
  a.StripIndex = 1;
  a.X = 5;
  a.Y = -3;
  a.Delay = 80;
  a.Flash = 2;
  a.SpeedH = 30;
  a.FlipH = true;
  a.Transparent = true;
  TEffectRecord b;
  b.StripIndex = 0;
  b.X = 40;
  b.FlipV = true;
  b.Delay = 0;
  TEffectRecord c = a;
  c.X = 70;
  c.Flash = 1;
  c.SpeedV = -150;
  // AddEffect returns the new index, through which the effect is activated; saving leaves inactive
  // effects out.
  for (const TEffectRecord& e : {a, b, c}) source.Effect(source.AddEffect(e)).Active = true;

  MemoryStream out;
  ASSERT_TRUE(source.SaveToStream(out));
  EXPECT_EQ(source.pAC(), 1);
  EXPECT_EQ(source.pEC(), 2);
  // Four foreign bytes after the section: the load has to stop exactly in front of them, as the
  // position check below shows.
  out.Write("rest", 4);
  out.Seek(0);
  // Loading restarts each effect at the current tick, so the expected records are passed through
  // StartState with the same 5000.
  desktop_.Clock().Set(5000);
  ASSERT_TRUE(group_.LoadFromStream(out, false));
  EXPECT_EQ(out.Position(), out.Size() - 4);

  ASSERT_EQ(group_.StripHigh(), 1);
  for (int32_t i = 0; i <= 1; ++i) {
    const TSAN& want = *source.Strip(i);
    const TSAN& got = *group_.Strip(i);
    EXPECT_EQ(got.Index(), i);
    EXPECT_EQ(got.pW(), want.pW());
    EXPECT_EQ(got.pD(), want.pD());
    EXPECT_EQ(got.pT(), want.pT());
    EXPECT_EQ(got.pF(), want.pF());
    EXPECT_EQ(got.pSV(), want.pSV());
    EXPECT_TRUE(SameImage(got.Image(), want.Image()));
  }
  ASSERT_EQ(group_.EffectHigh(), 2);
  for (int32_t i = 0; i <= 2; ++i) {
    TEffectRecord want = source.Effect(i);
    StartState(want, 5000);
    want.Active = true;
    EXPECT_EQ(group_.Effect(i), want) << i;
  }
  EXPECT_EQ(EffectXs(), (std::vector<int32_t>{5, 40, 70}));
  // A positive horizontal speed starts at -100. Flash 2 starts shown and flash 1 starts hidden,
  // which the two checks below tell apart.
  EXPECT_EQ(group_.Effect(0).ScrollH, -100);
  EXPECT_TRUE(group_.Effect(0).FlashOn);
  EXPECT_FALSE(group_.Effect(2).FlashOn);
}

// INT32_MIN itself cannot make the round trip: for strips and effects alike it comes back as
// INT32_MIN + 1, while other values are kept as they are.
TEST_F(AnimationStreamTest, TheWritersMarkerValueSurvivesAsItsNeighbour) {
  TSAN* strip = group_.NewStrip();
  strip->SetpSH(INT32_MIN);
  TEffectRecord effect;
  effect.X = INT32_MIN;
  effect.SpeedV = INT32_MIN;
  group_.Effect(group_.AddEffect(effect)).Active = true;
  MemoryStream out;
  ASSERT_TRUE(group_.SaveToStream(out));
  ASSERT_TRUE(Load(out.Data()));
  EXPECT_EQ(group_.Strip(0)->pSH(), INT32_MIN + 1);
  EXPECT_EQ(group_.Effect(0).X, INT32_MIN + 1);
  EXPECT_EQ(group_.Effect(0).SpeedV, INT32_MIN + 1);
}

TEST_F(AnimationStreamTest, SavingPurgesStripsThatNoActiveEffectShows) {
  // Widths 10, 11 and 12 identify the strips. Only strip 1 is shown by an active effect, so the
  // strip of width 11 remains, moves to index 0, and the effect's StripIndex is changed from 1 to
  // 0 along with it. The save alters the group itself, not just the stream.
  for (int i = 0; i < 3; ++i) group_.NewStrip()->SetpW(10 + i);
  TEffectRecord shown;
  shown.StripIndex = 1;
  group_.Effect(group_.AddEffect(shown)).Active = true;
  TEffectRecord hidden;
  hidden.StripIndex = 0;
  group_.AddEffect(hidden);  // inactive
  MemoryStream out;
  ASSERT_TRUE(group_.SaveToStream(out));
  EXPECT_EQ(group_.pAC(), 0);
  EXPECT_EQ(group_.pEC(), 0);
  ASSERT_EQ(group_.StripHigh(), 0);
  EXPECT_EQ(group_.Strip(0)->pW(), 11);
  EXPECT_EQ(group_.Effect(0).StripIndex, 0);
}

TEST_F(AnimationStreamTest, SavingAfterStepsWritesTheRunningState) {
  TSAN* strip = group_.NewStrip();
  strip->SetpI(PackedBmp(Gradient(30, 10)));
  strip->SetpW(10);
  TEffectRecord effect;
  effect.Delay = 10;
  effect.Flash = 1;
  effect.SpeedV = 150;
  desktop_.Clock().Set(0);
  group_.Effect(group_.AddEffect(effect)).Active = true;
  // The delay of 10 has just passed, so one Tick makes one step: frame 1 becomes 2, the hidden
  // blink turns to shown, the speed 150 is cut to 99 and the scroll goes from -100 to -1.
  desktop_.Clock().Set(10);
  group_.Tick();
  MemoryStream out;
  ASSERT_TRUE(group_.SaveToStream(out));

  // Read through RawGroup and TAEO rather than a TSAG, because loading into a group would restart
  // the effect and wipe out the running values to be checked.
  RawGroup raw;
  out.Seek(0);
  std::string error;
  ASSERT_TRUE(document::ReadComponentStream(out, raw, error)) << error;
  MemoryStream effects(raw.effects);
  TAEO written;
  ASSERT_TRUE(document::ReadComponentStream(effects, written, error)) << error;
  EXPECT_EQ(written.pI, 2);
  EXPECT_TRUE(written.pFS);
  EXPECT_EQ(written.pSV, 99);  // clamped by the step
  EXPECT_EQ(written.pSSV, -1);
}

TEST_F(AnimationStreamTest, ShortStripListLeavesDefaultStripsThatArePurgedUnlessShown) {
  // The count announces four strips but the list holds two, so indexes 2 and 3 get default strips.
  // Strip 1 is a real one with 30 / 10 = 3 frames; strip 2 is a default, a white 50 by 50 frame.
  // The one strip that is shown survives in either case, and the second load replaces the result
  // of the first.
  for (int shownStrip : {1, 2}) {
    RawGroup raw;
    raw.pAC = 3;
    raw.AddStrip(Gradient(20, 10), 10);
    raw.AddStrip(Gradient(30, 10), 10);
    raw.pEC = 0;
    raw.AddEffect(EffectOn(shownStrip));
    ASSERT_TRUE(Load(raw.Stream()));
    ASSERT_EQ(group_.StripHigh(), 0) << shownStrip;
    const TSAN& kept = *group_.Strip(0);
    if (shownStrip == 1) {
      EXPECT_EQ(kept.FrameCount(), 3);
    } else {
      EXPECT_TRUE(SameImage(kept.Image(), Bitmap(50, 50, 0xFFFFFF)));
      EXPECT_EQ(kept.pW(), 50);
    }
  }
}

TEST_F(AnimationStreamTest, EffectsOnMissingStripsAreDropped) {
  RawGroup raw;
  raw.pAC = 1;
  raw.AddStrip(Gradient(10, 10), 10);
  raw.AddStrip(Gradient(10, 10), 10);
  raw.pEC = 3;
  raw.AddEffect(EffectOn(0, 1));
  // With strips 0 and 1 present, indexes 5 and -1 point at nothing. Those effects are skipped
  // without ending the list, so the one after them still loads.
  raw.AddEffect(EffectOn(5, 2));
  raw.AddEffect(EffectOn(-1, 3));
  raw.AddEffect(EffectOn(1, 4));
  ASSERT_TRUE(Load(raw.Stream()));
  EXPECT_EQ(EffectXs(), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(group_.StripHigh(), 1);
}

TEST_F(AnimationStreamTest, ListsLongerThanTheirCountsAreCutAtTheCount) {
  RawGroup raw;
  raw.pAC = 0;
  raw.AddStrip(Gradient(10, 10), 10);
  raw.AddStrip(Gradient(20, 10), 10);
  raw.pEC = 0;
  raw.AddEffect(EffectOn(0, 1));
  raw.AddEffect(EffectOn(0, 2));
  // The effect list is read only up to its count, so these bytes are never tried as an effect.
  raw.effects += "trailing bytes";
  ASSERT_TRUE(Load(raw.Stream()));
  EXPECT_EQ(group_.StripHigh(), 0);
  EXPECT_EQ(EffectXs(), (std::vector<int32_t>{1}));
}

TEST_F(AnimationStreamTest, ShortEffectListEndsAtTheFirstUnreadableStream) {
  RawGroup raw;
  raw.pAC = 0;
  raw.AddStrip(Gradient(10, 10), 10);
  raw.pEC = 5;
  raw.AddEffect(EffectOn(0, 1));
  raw.AddEffect(EffectOn(0, 2));
  // Unlike an effect on a missing strip, unreadable bytes end the list: there is no way to find
  // where the next effect starts, so the valid one after them is lost although the count allows
  // six.
  raw.effects += "JUNK";
  raw.AddEffect(EffectOn(0, 3));
  ASSERT_TRUE(Load(raw.Stream()));
  EXPECT_EQ(EffectXs(), (std::vector<int32_t>{1, 2}));
}

TEST_F(AnimationStreamTest, TableLimitsHoldWhileLoading) {
  RawGroup raw;
  // 205 strips and 1101 effects, more than either table holds. The first 205 effects show one
  // strip each, which keeps every loaded strip from being purged; the rest show strip 0, so they
  // are valid and fill the effect table to its limit.
  raw.pAC = 204;
  const Bitmap pixel(1, 1);
  for (int i = 0; i <= raw.pAC; ++i) raw.AddStrip(pixel, 1);
  raw.pEC = 1100;
  for (int i = 0; i <= 204; ++i) raw.AddEffect(EffectOn(i, i));
  for (int i = 205; i <= raw.pEC; ++i) raw.AddEffect(EffectOn(0, i));
  ASSERT_TRUE(Load(raw.Stream()));
  EXPECT_EQ(group_.StripHigh(), TSAG::kMaxStrips - 1);
  EXPECT_EQ(group_.EffectHigh(), TSAG::kMaxEffects - 1);
  EXPECT_EQ(group_.Effect(199).X, 199);
  EXPECT_EQ(group_.Effect(200).X, 205);  // the effects on strips 200..204 were dropped
}

TEST_F(AnimationStreamTest, HugeCountsWithoutListsLoadNothing) {
  RawGroup raw;
  // The counts claim 2^31 entries while each list is a single unreadable byte. The load still
  // succeeds, and both tables end up empty instead of being filled up to the claimed size.
  raw.pAC = INT32_MAX;
  raw.pEC = INT32_MAX;
  raw.strips = "x";
  raw.effects = "y";
  ASSERT_TRUE(Load(raw.Stream()));
  EXPECT_EQ(group_.StripHigh(), -1);
  EXPECT_EQ(group_.EffectHigh(), -1);
}

TEST_F(AnimationStreamTest, StripWhoseImageIsNotABmpKeepsTheWhiteFrame) {
  TSAN strip;
  strip.SetpW(25);
  MemoryStream stripStream;
  strip.WriteToStream(stripStream);
  Bytes bytes = stripStream.Data();
  const Bytes good = strip.pI();
  const Bytes bad = document::PackPayload("GIF89a, not a bitmap");
  // Same length prefix kind (both under 256 bytes): swap the value in place.
  ASSERT_LT(good.size(), 256u);
  ASSERT_LT(bad.size(), 256u);
  // Finds the packed image inside the strip's stream. The byte in front of it is its length, so it
  // has to change together with the value; otherwise the reader would lose its place in the
  // properties that follow.
  const size_t at = bytes.find(good);
  ASSERT_NE(at, std::string::npos);
  bytes[at - 1] = static_cast<char>(bad.size());
  bytes.replace(at, good.size(), bad);

  RawGroup raw;
  raw.pAC = 0;
  raw.AddStripStream(bytes);
  raw.pEC = 0;
  raw.AddEffect(EffectOn(0));
  ASSERT_TRUE(Load(raw.Stream()));
  ASSERT_EQ(group_.StripHigh(), 0);
  // The frame width from the stream is kept even though the image beside it was rejected.
  EXPECT_EQ(group_.Strip(0)->pW(), 25);
  EXPECT_TRUE(SameImage(group_.Strip(0)->Image(), Bitmap(50, 50, 0xFFFFFF)));
}

TEST_F(AnimationStreamTest, ADamagedSectionFailsAndLeavesTheGroupWorking) {
  TSAN* strip = group_.NewStrip();
  strip->SetpW(10);
  TEffectRecord effect;
  effect.Delay = 10;
  group_.Effect(group_.AddEffect(effect)).Active = true;
  MemoryStream out;
  ASSERT_TRUE(group_.SaveToStream(out));
  const Bytes whole = out.Data();
  // Cuts at nothing, inside the signature, halfway and one byte short: even the loss of the last
  // byte must make the load fail.
  for (size_t cut : {size_t{0}, size_t{3}, whole.size() / 2, whole.size() - 1}) {
    EXPECT_FALSE(Load(whole.substr(0, cut))) << cut;
  }
  // The length 16 is given because the literal contains zero bytes, at which a string built from
  // the pointer alone would end. The bytes 4 and 5 are the lengths of the names TSAG and pNope.
  EXPECT_FALSE(Load(document::StreamSignature() + std::string("\x04TSAG\x00\x05pNope\x02\x01\x00\x00", 16)));
  // Ticks are not held off by a load that failed.
  ASSERT_TRUE(Load(whole));
  // Set only after the loads, so that changes_ counts just the one change reported by the Tick
  // below.
  group_.SetOnChange([this](TSAG&) { ++changes_; });
  group_.Tick();
  EXPECT_EQ(changes_, 1);
}

}  // namespace
}  // namespace animation
