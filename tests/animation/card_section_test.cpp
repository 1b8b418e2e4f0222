// The animation group as the third section of a card block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "animation/group.h"
#include "document/card_block.h"
#include "document/card_document.h"
#include "document/card_signature.h"
#include "document/component_stream.h"
#include "document/component_string.h"
#include "platform/card_files.h"
#include "platform/headless/headless_platform.h"
#include "tests/animation/test_images.h"

namespace animation {
namespace {

namespace fs = std::filesystem;
using document::Bytes;
using document::CardDocument;
using document::MemoryStream;
using namespace testing_images;

class CardSectionTest : public testing::Test {
 protected:
  // Two strips and three effects, the first and third effect on strip 1.
  void FillAnimations(TSAG& group) {
    TSAN* first = group.NewStrip();
    first->SetpI(PackedBmp(Gradient(40, 10)));
    first->SetpW(10);
    TSAN* second = group.NewStrip();
    second->SetpI(PackedBmp(Gradient(24, 12, 9)));
    second->SetpW(12);
    // Both strips are used, so saving purges neither. The order 1, 0, 1 gives X values 13, 3 and
    // 13, and blinking, scrolling effects on strip 1 but a steady one on strip 0.
    for (int32_t strip : {1, 0, 1}) {
      TEffectRecord effect;
      effect.StripIndex = strip;
      effect.X = 10 * strip + 3;
      effect.Delay = 50;
      effect.Flash = static_cast<uint8_t>(strip);
      effect.SpeedH = strip ? 20 : 0;
      group.Effect(group.AddEffect(effect)).Active = true;
    }
  }

  void ExpectSameAnimations(const TSAG& want, const TSAG& got) {
    ASSERT_EQ(got.StripHigh(), want.StripHigh());
    for (int32_t i = 0; i <= want.StripHigh(); ++i) {
      EXPECT_EQ(got.Strip(i)->pW(), want.Strip(i)->pW());
      EXPECT_TRUE(SameImage(got.Strip(i)->Image(), want.Strip(i)->Image()));
    }
    ASSERT_EQ(got.EffectHigh(), want.EffectHigh());
    for (int32_t i = 0; i <= want.EffectHigh(); ++i) {
      TEffectRecord expected = want.Effect(i);
      // Loaded effects start afresh at the tick of loading. The comparison therefore holds only
      // while the clock has not moved since the load.
      StartState(expected, desktop_.TickCount());
      EXPECT_EQ(got.Effect(i), expected) << i;
    }
  }

  platform::headless::HeadlessPlatform desktop_;
  // Each group is declared before the document that points to it, so it is built first and
  // destroyed last. One pair is written from and the other read into, which keeps leftovers of the
  // source from passing for loaded data.
  TSAG animations_{desktop_};
  CardDocument card_{nullptr, &animations_};
  TSAG readAnimations_{desktop_};
  CardDocument read_{nullptr, &readAnimations_};
};

TEST_F(CardSectionTest, WrittenRightAfterTheCardAndReadBack) {
  // Has to come before FillAnimations, since resetting the card empties its group.
  card_.ResetCard();
  FillAnimations(animations_);
  MemoryStream block;
  ASSERT_TRUE(document::WriteCardBlock(card_, block));

  // Identity record, card, then the group's own stream up to the end of the block.
  block.Seek(0);
  std::string error;
  document::TComponentString identity;
  ASSERT_TRUE(document::ReadComponentStream(block, identity, error));
  // Has no group attached; it is read only to move the position past the card, to where the
  // animation section begins.
  CardDocument skipped;
  ASSERT_TRUE(document::ReadComponentStream(block, skipped, error));
  const Bytes section = block.Data().substr(block.Position());
  // The 9 bytes are the signature followed by the length byte 4 and the four letters of the class
  // name.
  EXPECT_EQ(section.substr(0, 9), document::StreamSignature() + "\x04TSAG");
  MemoryStream sectionOnly(section);
  TSAG direct(desktop_);
  ASSERT_TRUE(direct.LoadFromStream(sectionOnly, false));
  // The section is used up to its last byte, so nothing else follows it in the block.
  EXPECT_EQ(sectionOnly.Position(), section.size());

  // Moves the clock away from the time of writing, so that a restart tick taken from the stream
  // instead of the clock would be noticed.
  desktop_.Clock().Set(777);
  block.Seek(0);
  ASSERT_TRUE(document::LoadFromStream(read_, block));
  ExpectSameAnimations(animations_, readAnimations_);
}

TEST_F(CardSectionTest, ABlockWithoutAnimationsLeavesNone) {
  card_.ResetCard();
  MemoryStream block;
  ASSERT_TRUE(document::WriteCardBlock(card_, block));
  // The same block with its animation section cut off.
  block.Seek(0);
  std::string error;
  document::TComponentString identity;
  CardDocument skipped;
  ASSERT_TRUE(document::ReadComponentStream(block, identity, error));
  ASSERT_TRUE(document::ReadComponentStream(block, skipped, error));
  MemoryStream cut(block.Data().substr(0, block.Position()));

  // The reading group is filled beforehand, so that the empty result proves the load cleared it
  // and did not merely add nothing.
  FillAnimations(readAnimations_);
  ASSERT_TRUE(document::LoadFromStream(read_, cut));
  EXPECT_EQ(readAnimations_.StripHigh(), -1);
  EXPECT_EQ(readAnimations_.EffectHigh(), -1);
}

TEST_F(CardSectionTest, ADamagedSectionKeepsWhatWasReadAndTheCardLoads) {
  card_.ResetCard();
  FillAnimations(animations_);
  MemoryStream block;
  ASSERT_TRUE(document::WriteCardBlock(card_, block));
  Bytes bytes = block.Data();
  bytes.resize(bytes.size() - 30);  // into the effect list
  MemoryStream damaged(bytes);
  // The card as a whole loads although its animation section is cut short; the group's own
  // LoadFromStream reports failure for a stream cut like this.
  ASSERT_TRUE(document::LoadFromStream(read_, damaged));
  // The effects are one property value of the group, so a cut inside it loses the complete list
  // and not just the last effect.
  EXPECT_EQ(readAnimations_.EffectHigh(), -1);  // the effect list never arrived
}

TEST_F(CardSectionTest, ResetCardEmptiesTheGroup) {
  // Filled directly, without a block, so the reset alone must reach the group through the
  // document's pointer.
  FillAnimations(animations_);
  card_.ResetCard();
  EXPECT_EQ(animations_.StripHigh(), -1);
  EXPECT_EQ(animations_.EffectHigh(), -1);
}

TEST_F(CardSectionTest, ACopyCarriesTheAnimations) {
  const fs::path folder =
      fs::temp_directory_path() / ("card_section_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "copy.exe").string();
  card_.ResetCard();
  FillAnimations(animations_);
  // Placeholder bytes for the program part of the copy; the card, with its animations, has to be
  // found again in the file that also holds them.
  card_.SetPlayerImage("MZ the player itself");
  ASSERT_TRUE(platform::SaveCopy(platform::DiskFiles(), card_, path)) << card_.ErrorText();
  ASSERT_TRUE(platform::LoadFromFile(platform::DiskFiles(), read_, path)) << read_.ErrorText();
  ExpectSameAnimations(animations_, readAnimations_);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace animation
