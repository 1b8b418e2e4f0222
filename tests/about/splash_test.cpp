/*
 * Checks the about window on a headless desktop whose clock counts pauses without real waiting.
 * Tests queue what is to happen inside the modal loop with ScriptModal and then call ShowAbout,
 * which returns once that loop has ended, so the script must be queued first. Results are read
 * back from the window, the recorded frames or the desktop. The tests without the fixture cover
 * the default picture, the text lines and the shared instance.
 */
#include "about/splash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/about_texts.h"
#include "about/default_picture.h"
#include "platform/headless/headless_platform.h"
#include "platform/shared_instances.h"

namespace about {
namespace {

using platform::headless::HeadlessPlatform;
using platform::headless::HeadlessWindow;

constexpr gfx::Pixel kBlack = 0x000000;
constexpr gfx::Pixel kWhite = 0xFFFFFF;
// The headless dialog frame: 3 pixels each side, a 19-pixel caption.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 25;

// Pixels of white text, anti-aliased edges included, on the black picture.
int CountBright(const gfx::Bitmap& image, const gfx::Rect& area) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    // The text is white on black, so one colour byte is enough to judge brightness. The comparison
    // adds 1 or 0, and the right and bottom edges are exclusive.
    for (int x = area.left; x < area.right; ++x) count += (image.At(x, y) & 0xFF) >= 0x40;
  }
  return count;
}

class SplashTest : public ::testing::Test {
 protected:
  SplashTest() : picture(120, 60, kBlack) {
    splash.SetProductName("Vellumio");
    splash.SetVersion("3.00.1112");
    splash.SetTextFont("Arial", 0xFFFFFF, 7, 7, {true, false}, 7);
    splash.SetPicture(&picture);
  }

  // The cast holds because splash was built on the headless desktop, whose windows are
  // HeadlessWindow objects.
  HeadlessWindow& Window() { return static_cast<HeadlessWindow&>(splash.Window()); }

  // What the window looks like each time messages run, without repeats.
  struct Frame {
    int unroll, slide;
    platform::Rect bounds;
    bool operator==(const Frame&) const = default;
  };
  // Posts a message that records the current frame and then posts itself again, so it keeps
  // watching for as long as messages run. Only a repeat of the last frame is dropped; a state that
  // came back later would be recorded again.
  void RecordFrames() {
    desktop.Post([this] {
      const Frame frame{splash.Unroll(), splash.TextSlide(), splash.Window().Bounds()};
      if (frames.empty() || !(frames.back() == frame)) frames.push_back(frame);
      RecordFrames();
    });
  }

  // Declared before splash, and so destroyed after it, because splash works on this desktop and
  // points to the picture.
  HeadlessPlatform desktop;
  gfx::Bitmap picture;
  tsplash splash{desktop};
  std::vector<Frame> frames;
};

TEST_F(SplashTest, UnrollsFromTheMiddleThenSlidesTheTextIn) {
  RecordFrames();
  desktop.ScriptModal([](HeadlessWindow& window) { window.SimulateKeyDown(platform::kKeyEscape); });
  splash.ShowAbout();

  std::vector<Frame> expected;
  // Unrolling goes from 0 to 100 percent in steps of 4. At i = 1 the picture part is (240 + 50) /
  // 100 = 2 rows, so the window is 27 high with its top at (768 - 27) / 2 = 370. The left edge
  // stays at 449, since only the height grows.
  for (int i = 0; i <= 25; ++i) {
    const int height = (60 * (i * 4) + 50) / 100 + kFrameHeight;  // no halves at these steps
    const int left = (1024 - (120 + kFrameWidth)) / 2;
    const int top = (768 - height) / 2;
    expected.push_back({i * 4, 100, {left, top, left + 120 + kFrameWidth, top + height}});
  }
  // The text offset falls from 100 to 0 while the bounds stay those of the fully unrolled window.
  // The value 100 is missing here because the last unroll frame already carries it.
  for (int slide : {90, 81, 72, 63, 54, 45, 36, 27, 18, 9, 0}) {
    expected.push_back({100, slide, expected.back().bounds});
  }
  EXPECT_EQ(frames, expected);
  // 38 pauses of 15 ms on the desktop's clock, none of them slept for real.
  EXPECT_EQ(desktop.Clock().Now(), 38u * 15u);
  EXPECT_FALSE(Window().Visible());
}

TEST_F(SplashTest, FinishedLayoutShowsTheLinesAboveTheBottomOffset) {
  // An empty script is enough here: the modal loop ends without a key press, and the finished
  // image can still be read from the window afterwards.
  desktop.ScriptModal([](HeadlessWindow&) {});
  splash.ShowAbout();
  const gfx::Bitmap& image = Window().ClientImage();
  ASSERT_EQ(image.Width(), 120);
  ASSERT_EQ(image.Height(), 60);
  EXPECT_GT(CountBright(image, {7, 0, 120, 60 - 7}), 50);
  // The text offsets given in the fixture are 7 pixels, so the lowest 7 rows and the leftmost 7
  // columns must contain no text.
  EXPECT_EQ(CountBright(image, {0, 60 - 7, 120, 60}), 0);
  EXPECT_EQ(CountBright(image, {0, 0, 7, 60}), 0);
  EXPECT_EQ(Window().Caption(), "About Vellumio");
  EXPECT_EQ(Window().Tooltip(), "Click to visit Merrowind Studios");
  EXPECT_EQ(Window().Cursor(), platform::CursorShape::Hand);
}

TEST_F(SplashTest, ActivatingAgainShowsEverythingCentred) {
  desktop.ScriptModal([this](HeadlessWindow& window) {
    // Moves the window off centre at its full size, 120 + 6 by 60 + 25, so that only a real
    // re-centring to 449, 341 can satisfy the check below.
    window.SetBounds({5, 5, 5 + 126, 5 + 85});
    window.SimulateActivate();
    EXPECT_EQ(splash.Unroll(), 100);
    EXPECT_EQ(splash.TextSlide(), 0);
    const int left = (1024 - 126) / 2;
    const int top = (768 - 85) / 2;
    EXPECT_EQ(window.Bounds(), (platform::Rect{left, top, left + 126, top + 85}));
  });
  const uint32_t start = desktop.Clock().Now();
  splash.ShowAbout();
  EXPECT_EQ(desktop.Clock().Now() - start, 38u * 15u);  // the second activation did not animate
}

TEST_F(SplashTest, EscClosesAndOtherKeysDoNothing) {
  bool openAfterOtherKey = false;
  bool ranAfterEsc = false;
  desktop.ScriptModal([&](HeadlessWindow& window) {
    window.SimulateKeyDown('A');
    // The check is posted rather than made directly, so that a close caused by the other key would
    // have taken effect by then. The message posted after Esc must never run.
    desktop.Post([&] {
      openAfterOtherKey = window.Modal();
      window.SimulateKeyDown(platform::kKeyEscape);
      desktop.Post([&] { ranAfterEsc = true; });
    });
  });
  splash.ShowAbout();
  EXPECT_TRUE(openAfterOtherKey);
  EXPECT_FALSE(ranAfterEsc);  // the modal loop ended at once
}

TEST_F(SplashTest, ClickHandsTheWebAddressToTheShellAndRestoresTheCursor) {
  desktop.ScriptModal([&](HeadlessWindow& window) {
    // Taken before both clicks, so the 100 ms measured below cover the ignored right click as well
    // as the left one.
    const uint32_t before = desktop.Clock().Now();
    window.SimulateMouseUp(platform::MouseButton::Right, 5, 5);
    EXPECT_TRUE(desktop.HeadlessShellServices().HandOffs().empty());
    window.SimulateMouseUp(platform::MouseButton::Left, 5, 5);
    EXPECT_EQ(desktop.Clock().Now() - before, 100u);
  });
  splash.ShowAbout();
  const auto& handOffs = desktop.HeadlessShellServices().HandOffs();
  ASSERT_EQ(handOffs.size(), 1u);
  EXPECT_EQ(handOffs[0].target, kWebAddress);
  EXPECT_EQ(handOffs[0].parameters, "");
  EXPECT_EQ(desktop.CurrentScreenCursor(), platform::ScreenCursor::Default);
}

TEST_F(SplashTest, TooSmallPictureIsReplacedByTheDefaultPicture) {
  // The width of 200 is ample, so it is the height of 2 that makes this picture too small.
  gfx::Bitmap thin(200, 2, kBlack);
  splash.SetPicture(&thin);
  desktop.ScriptModal([](HeadlessWindow&) {});
  splash.ShowAbout();
  EXPECT_EQ(splash.ShownPicture().Width(), kDefaultPictureWidth);
  EXPECT_EQ(splash.ShownPicture().Height(), kDefaultPictureHeight);
  EXPECT_EQ(Window().ClientImage().Width(), kDefaultPictureWidth);

  // Once the card has a picture again, that one shows.
  splash.SetPicture(&picture);
  desktop.ScriptModal([](HeadlessWindow&) {});
  splash.ShowAbout();
  EXPECT_EQ(&splash.ShownPicture(), &picture);
}

TEST_F(SplashTest, SetTextFontKeepsWhatItIsNotGiven) {
  // The empty name, kKeepColour and size 0 leave the old values in place. The style flags have no
  // such "keep" value, so bold and italic are replaced on both calls.
  splash.SetTextFont("", tsplash::kKeepColour, 3, 4, {false, true}, 0);
  EXPECT_EQ(splash.TextFont(), (platform::FontSpec{"Arial", 7, false, true}));
  EXPECT_EQ(splash.TextColour(), 0xFFFFFFu);
  splash.SetTextFont("Courier New", 0x00FF00, 7, 7, {true, false}, 9);
  EXPECT_EQ(splash.TextFont(), (platform::FontSpec{"Courier New", 9, true, false}));
  EXPECT_EQ(splash.TextColour(), 0x00FF00u);
}

TEST(DefaultPicture, ProductNameInBlackAsLargeAsFitsInsideABlackFrame) {
  platform::headless::FreeTypeTextRenderer fonts;
  const int size = DefaultPictureFontSize(fonts, "Vellumio");
  const platform::Size text = fonts.Measure("Vellumio", {"arial", size, false, false});
  // The chosen size must fit in 400 by 150, and the next candidate, 2 larger, must not. Below size
  // 12 the height no longer counts, and at 72 the search stops even if there is room.
  EXPECT_LT(text.width, 400);
  EXPECT_TRUE(text.height < 150 || size < 12);
  if (size < 72) {
    const platform::Size larger = fonts.Measure("Vellumio", {"arial", size + 2, false, false});
    EXPECT_TRUE(larger.width >= 400 || (larger.height >= 150 && size + 2 >= 12));
  }

  const gfx::Bitmap picture = MakeDefaultPicture(fonts, "Vellumio");
  EXPECT_EQ(picture.At(0, 0), kBlack);
  // The last pixel of the 500 by 250 picture, so the frame is checked at opposite corners.
  EXPECT_EQ(picture.At(499, 249), kBlack);
  EXPECT_EQ(picture.At(250, 0), kBlack);
  EXPECT_EQ(picture.At(5, 125), kWhite);
  int dark = 0;
  for (int x = 0; x < 500; ++x) dark += picture.At(x, 125) == kBlack;
  EXPECT_GT(dark, 10);  // the name crosses the middle row
}

TEST(DefaultPicture, ANameThatNeverFitsStillEnds) {
  platform::headless::FreeTypeTextRenderer fonts;
  // So many wide letters exceed the width at any usable size; the search has to stop at a positive
  // size instead of shrinking for ever.
  EXPECT_GE(DefaultPictureFontSize(fonts, std::string(5000, 'W')), 1);
}

TEST(AboutTexts, YearIsNeverBeforeTheFirstYear) {
  EXPECT_EQ(YearLine(1999), "Copyright \xA9 2004 Merrowind Studios   All rights reserved.");
  EXPECT_EQ(YearLine(2031), "Copyright \xA9 2031 Merrowind Studios   All rights reserved.");
}

TEST(AboutTexts, LabelsAreTitleCased) {
  const AboutLines lines = TextLines("3.00.1112", "year");
  EXPECT_EQ(lines.version, "Version: 3.00.1112");
  EXPECT_EQ(lines.year, "year");
  EXPECT_EQ(lines.web, std::string("Web Site: ") + std::string(kWebText));
}

TEST(AboutScreenInstance, MadeOnFirstUseAndReleasedAtProgramEnd) {
  // Without a shared platform there is no instance, and that null result is not remembered: the
  // call after the platform is set creates one.
  platform::SetSharedPlatform(nullptr);
  EXPECT_EQ(AboutScreen(), nullptr);

  HeadlessPlatform desktop;
  platform::SetSharedPlatform(&desktop);
  tsplash* first = AboutScreen();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AboutScreen(), first);
  EXPECT_EQ(desktop.Windows().size(), 1u);
  // Must run while desktop still exists, since the released instance owns a window there. The
  // shared pointer is cleared afterwards because desktop is a local of this test.
  platform::ReleaseSharedInstances();
  EXPECT_TRUE(desktop.Windows().empty());
  platform::SetSharedPlatform(nullptr);
}

}  // namespace
}  // namespace about
