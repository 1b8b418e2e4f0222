// Cards at the format's limits on a player with no more memory than a 32-bit process: a card
// whose window is too large for the player, or whose redraw cannot get its memory, leaves the
// previous image in the window, and the card stays usable.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/lumetta.h"
#include "document/frame_bands.h"
#include "tests/app/card_files.h"
#include "tests/document/card_fixtures.h"
#include "view/card_command.h"

namespace app {
namespace {

using card_testing::CardDesktopTest;
using card_testing::CardFile;

// A 32-bit player's 2 GB, less what the system and its libraries take.
constexpr rlim_t kPlayerAddressSpace = rlim_t{1536} << 20;
constexpr gfx::Pixel kPictureColour = 0x336699;
constexpr gfx::Pixel kWhite = 0xFFFFFF;

// The blank card every card object starts with: its 330 × 330 white picture in the "Default"
// frame of 50 pixels, with the message panel below it.
constexpr platform::Size kBlankWindow{430, 481};

document::Bytes BandsOfWidth(int width) {
  document::Bytes bands;
  for (size_t i = 0; i < document::FrameBandTable::kCount; ++i) {
    bands += document::Bytes("\x80\x80\x80\0\xC0\xC0\xC0\0", 8);
    bands += static_cast<char>(width);
  }
  return bands;
}

// Sets the soft limit on the address space (the hard one stays, so it can be lifted again).
bool LimitAddressSpace(rlim_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
  limit.rlim_cur = bytes;
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

class CardLimitsTest : public CardDesktopTest {
 protected:
  // A 100 × 60 picture in a frame of pSize 75 and 40 bands of bandWidth pixels each.
  void InstallFramedCard(int bandWidth) {
    document::CardDocument source;
    source.ResetCard();
    source.SetpPicture(document::card_testing::BitmapPayload(100, 60, kPictureColour));
    source.SetpSize(75);
    source.SetpFrameEx(BandsOfWidth(bandWidth));
    source.SetFullScreen(false);
    InstallPlayer(CardFile(source));
  }

  platform::headless::HeadlessWindow& CardForm(TLumettaV2& card) {
    return static_cast<platform::headless::HeadlessWindow&>(card.View().CardForm());
  }

  // The show path as the player runs it: load, show, animation frames, a quick redraw and a
  // paint. Empty when the window still shows the blank card and answers the mouse; otherwise
  // what went wrong.
  std::string ShowKeepsTheBlankCard(TLumettaV2& card) {
    if (!card.LoadOwnCard()) return "the card did not load: " + card.ErrorText();
    card.ShowCardWindow(true);
    card.SetAnimationStopped(false);
    card.Animations().Advance();
    card.View().Redraw(false);
    card.View().CardForm().Invalidate();
    desktop.ProcessMessages();
    const platform::Rect bounds = card.View().CardForm().Bounds();
    if (bounds.Width() != kBlankWindow.width || bounds.Height() != kBlankWindow.height) {
      return "the window changed its size to " + std::to_string(bounds.Width()) + " x " +
             std::to_string(bounds.Height());
    }
    const gfx::Bitmap shown = CardForm(card).Snapshot();
    if (shown.At(215, 215) != kWhite) return "the window lost the blank card's picture";
    card.View().CardMouseUp(platform::MouseButton::Right, 200, 200);
    if (desktop.MenuShows().size() != 1) return "the menu did not open";
    return {};
  }

  // Runs the show path in a child process whose address space is limited to what is in use
  // after the card object was built plus headroom; exits 0 when it went as it should.
  void ShowUnderLimit(rlim_t headroom, bool fromWhatIsInUse) {
    TLumettaV2 card(desktop);
    const rlim_t limit = fromWhatIsInUse ? AddressSpaceInUse() + headroom : headroom;
    if (!LimitAddressSpace(limit)) _exit(2);
    const std::string problem = ShowKeepsTheBlankCard(card);
    if (!problem.empty()) {
      std::fputs(problem.c_str(), stderr);
      _exit(1);
    }
    _exit(0);
  }
};

// pSize 75 and 40 bands of 255 pixels make a frame inset of 10275 pixels: a window of
// 20650 × 20661 pixels with the message panel, 1.7 GB for each of its buffers.
TEST_F(CardLimitsTest, WidestFrameIsRefusedAndTheBlankCardStays) {
  InstallFramedCard(255);
  TLumettaV2 card(desktop);
  EXPECT_EQ(ShowKeepsTheBlankCard(card), "");
  EXPECT_EQ(card.Document().FrameInset(), 10275);
  EXPECT_EQ(card.View().FrameBuffer().Width(), kBlankWindow.width);
}

TEST_F(CardLimitsTest, WidestFrameRunsInThe32BitAddressSpace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  InstallFramedCard(255);
  EXPECT_EXIT(ShowUnderLimit(kPlayerAddressSpace, false), ::testing::ExitedWithCode(0), "");
}

// Bands of 60 pixels: a window of 5050 × 5061 pixels, within what the player attempts, but
// its 102 MB buffer is more than the address space has left.
TEST_F(CardLimitsTest, RedrawWithoutMemoryKeepsThePreviousImage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  InstallFramedCard(60);
  EXPECT_EXIT(ShowUnderLimit(rlim_t{32} << 20, true), ::testing::ExitedWithCode(0), "");
}

TEST_F(CardLimitsTest, SameCardWithTheMemoryIsDrawnWhole) {
  InstallFramedCard(60);
  TLumettaV2 card(desktop);
  ASSERT_TRUE(card.LoadOwnCard());
  EXPECT_EQ(card.View().CardForm().Bounds().Width(), 5050);
  EXPECT_EQ(card.View().FrameBuffer().Height(), 5061);
  EXPECT_EQ(card.View().PictureLayer().At(50, 30), kPictureColour);
}

}  // namespace
}  // namespace app
