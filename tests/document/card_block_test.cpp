#include "document/card_block.h"

#include <gtest/gtest.h>

#include "card_fixtures.h"
#include "document/card_signature.h"
#include "document/zip_handler.h"

namespace document {
namespace {

using namespace card_testing;

const Bytes kPlayer = "MZ\x90 this stands for the player program " + Bytes(300, 'p');

// A card with something in every property.
void FillCard(CardDocument& card) {
  card.ResetCard();
  card.SetpPicture(BitmapPayload(40, 30, 0x102030));
  card.SetpSoundType(kWave);
  card.SetpSound(PackPayload("RIFF....WAVE"));
  card.ApplyFrameStyle("Love");
  card.SetpLink("https://example.org/card");
  card.SetpLinkColor(0x0000FF);
  card.SetpCursor(PackPayload("cursor bytes"));
  card.SetpAboutScrn(BitmapPayload(8, 8));
  card.SetMessageText("Dear friend,\r\nall the best.");
  card.SetpMessageVisible(true);
  card.SetpMessageColor(0x00FF00);
  card.SetpMessageBkColor(0x202020);
  card.SetpMessageBorder(true);
  card.SetBand(0, {0x111111, 0x222222, 4});
  card.SetFullScreen(false);
}

class CardBlock : public testing::Test {
 protected:
  void SetUp() override { FillCard(source); }

  CardDocument source;
};

TEST_F(CardBlock, ACardReadBackHoldsEveryProperty) {
  MemoryStream file(kPlayer + BlockOf(source));
  RecordingHooks hooks;
  CardDocument card(&hooks);
  card.ResetCard();
  ASSERT_TRUE(LoadFromStream(card, file)) << card.ErrorText();

  // Walking the property table covers each entry, but only a value that FillCard moved off its
  // default proves that it was stored.
  for (const Property& property : card.Properties()) {
    if (property.IsOrdinal()) {
      EXPECT_EQ(property.getOrdinal(card), property.getOrdinal(source)) << property.name;
    } else {
      EXPECT_EQ(property.getBytes(card), property.getBytes(source)) << property.name;
    }
  }
  EXPECT_EQ(card.MessageText(), "Dear friend,\r\nall the best.");
  EXPECT_EQ(card.Picture().Image().Width(), 40);
  // The source holds the cursor packed, and the hook receives it unpacked.
  EXPECT_EQ(hooks.cursor, "cursor bytes");
  // The sound restart has to come last, once the new sound and its type are both in place.
  EXPECT_EQ(hooks.calls.back(), "RestartSound");
}

TEST_F(CardBlock, TheLastOfTwoBlocksLoads) {
  CardDocument second;
  second.ResetCard();
  second.SetpLink("second");
  MemoryStream file(kPlayer + BlockOf(source) + BlockOf(second));
  CardDocument card;
  ASSERT_TRUE(LoadFromStream(card, file));
  EXPECT_EQ(card.pLink(), "second");
}

TEST_F(CardBlock, ABlockWithAnAnimationSectionAfterItLoads) {
  // A stream signature alone does not make a card block, so the search must pass over this one and
  // still find the card before it.
  MemoryStream file(kPlayer + BlockOf(source) + StreamSignature() + " animation bytes");
  CardDocument card;
  EXPECT_TRUE(LoadFromStream(card, file));
  EXPECT_EQ(card.pLink(), source.pLink());
}

// The writer leaves out an integer equal to the no-default marker, so a colour read as that
// value would be lost on saving and come back as the blank card's colour.
TEST_F(CardBlock, AColourASaveWouldLeaveOutIsKeptAsItsNeighbour) {
  source.SetpColor(kNoDefault);
  source.SetpLinkColor(kNoDefault);
  source.SetpMessageColor(kNoDefault);
  source.SetpMessageBkColor(kNoDefault);
  Bytes block = BlockOf(source);

  MemoryStream file(kPlayer + block);
  CardDocument card;
  ASSERT_TRUE(LoadFromStream(card, file)) << card.ErrorText();
  EXPECT_EQ(BlockOf(card), block);
  for (int32_t colour : {card.pColor(), card.pLinkColor(), card.pMessageColor(),
                         card.pMessageBkColor()}) {
    EXPECT_EQ(colour, kNoDefault + 1);
  }
}

TEST_F(CardBlock, FailuresLeaveTheirText) {
  CardDocument card;
  MemoryStream bare(kPlayer);
  EXPECT_FALSE(LoadFromStream(card, bare));
  EXPECT_EQ(card.ErrorText(), "Unknown format");

  MemoryStream tiny("TP");
  EXPECT_FALSE(LoadFromStream(card, tiny));
  EXPECT_EQ(card.ErrorText(), "Unknown format");

  Bytes block = BlockOf(source);
  MemoryStream cut(kPlayer + block.substr(0, block.size() - 1));
  EXPECT_FALSE(LoadFromStream(card, cut));
  EXPECT_EQ(card.ErrorText(), "Out of memory");  // the last payload setter had run

  // The same card is used again, so each failure has to replace the text of the one before.
  MemoryStream damaged(kPlayer + block.substr(0, 120));
  EXPECT_FALSE(LoadFromStream(card, damaged));
  EXPECT_EQ(card.ErrorText(), "Data corrupt");
}

}  // namespace
}  // namespace document
