/*
 * Tests TGeneral, the helpers for waiting, placing windows and changing text, and the General
 * accessor for the shared one. GeneralTest uses a simulated screen of 1024 by 768 and a simulated
 * clock, so positions and waiting times come out exact. The text helpers are static and need no
 * desktop.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/general.h"
#include "platform/headless/headless_platform.h"
#include "platform/shared_instances.h"
#include "tests/platform/shared_desktop.h"

namespace platform::headless {
namespace {

class GeneralTest : public ::testing::Test {
 protected:
  GeneralTest() {
    desktop.SetScreenSize({1024, 768});
    window = desktop.MakeWindow({});
  }

  HeadlessPlatform desktop;
  // Takes desktop in its initialiser, so it must stay declared after it.
  TGeneral general{desktop};
  std::unique_ptr<Window> window;
};

TEST_F(GeneralTest, WaitingKeepsMessagesRunningUntilTheTimeHasPassed) {
  desktop.Clock().Set(0xFFFFFFF0);  // across the wrap of the tick count
  int handled = 0;
  desktop.Post([&] { ++handled; });
  general.WaitWithMessages(15);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(desktop.Clock().Now(), 0xFFFFFFF0u + 15);
}

TEST_F(GeneralTest, NoWaitForZeroOrLess) {
  int handled = 0;
  desktop.Post([&] { ++handled; });
  general.WaitWithMessages(0);
  general.WaitWithMessages(-5);
  // The posted call stays unhandled: with nothing to wait for, the messages are not run even once.
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(desktop.Clock().Now(), 0u);
}

TEST_F(GeneralTest, CentringUsesTheScreenSize) {
  // Left is (1024 - 331) / 2 = 346 with the half dropped, top is (768 - 200) / 2 = 284; right and
  // bottom add the given size.
  general.CentreOnScreenSized(window.get(), 331, 200);
  EXPECT_EQ(window->Bounds(), (Rect{346, 284, 677, 484}));

  window->SetBounds({0, 0, 1100, 10});
  general.CentreOnScreen(window.get());
  EXPECT_EQ(window->Bounds(), (Rect{-38, 379, 1062, 389})) << "(1024 - 1100) / 2 truncates toward zero";

  general.CentreOnScreen(nullptr);
  general.CentreOnScreenSized(nullptr, 1, 1);
}

TEST_F(GeneralTest, MovingKeeps32PixelsOnTheScreen) {
  struct Case {
    int left, top;
    Rect expected;
  };
  // Left is kept between 32 - 400 = -368 and 1024 - 32 = 992, top between 32 - 300 = -268 and 768
  // - 32 = 736. The size never changes.
  for (const Case& c : std::vector<Case>{
           {100, 50, {100, 50, 500, 350}},
           {-1000, -1000, {-368, -268, 32, 32}},
           {5000, 5000, {992, 736, 1392, 1036}},
       }) {
    general.MoveKeepingVisible(c.left, c.top, 400, 300, window.get());
    EXPECT_EQ(window->Bounds(), c.expected) << c.left << "," << c.top;
  }
  general.MoveKeepingVisible(0, 0, 1, 1, nullptr);
}

TEST(GeneralTextTest, StripExtension) {
  EXPECT_EQ(TGeneral::StripExtension("Birthday.exe"), "Birthday");
  EXPECT_EQ(TGeneral::StripExtension("New.Year.exe"), "New.Year");
  EXPECT_EQ(TGeneral::StripExtension("Birthday"), "Birthday");
  EXPECT_EQ(TGeneral::StripExtension(".exe"), "");
}

TEST(GeneralTextTest, ReplaceChar) {
  // The length 20 is needed because a string made from the bare literal would end at the first
  // zero byte, after 13 characters.
  EXPECT_EQ(TGeneral::ReplaceChar("Cards (*.exe)|*.exe|", '|', '\0'), std::string("Cards (*.exe)\0*.exe\0", 20));
}

TEST(GeneralTextTest, TitleCase) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A letter after a space, line break, tab, "&", "-", "_" or "~" becomes a capital and other
  // letters become small. A digit does not start a new word, and bytes outside A-Z, such as \xC9,
  // stay as they are but count as part of the word.
  for (const Case& c : std::vector<Case>{
           {"VERSION", "Version"},
           {"web site", "Web Site"},
           {"&about us", "&About Us"},
           {"e-MAIL_address~now\tand\r\nthen", "E-Mail_Address~Now\tAnd\r\nThen"},
           {"  two  spaces ", "  Two  Spaces "},
           {"&", "&"},
           {"3d views", "3d Views"},
           {"\xC9T\xC9", "\xC9t\xC9"},
           {"", ""},
       }) {
    EXPECT_EQ(TGeneral::TitleCase(c.text), c.expected) << c.text;
  }
}

TEST(GeneralTextTest, ScrambleIsTheDocumentsScrambler) {
  const document::Bytes stored = TGeneral::Scramble("Hello", "key", document::ScrambleMode::Add);
  EXPECT_EQ(stored, document::Scramble("Hello", "key", document::ScrambleMode::Add));
  EXPECT_EQ(TGeneral::Scramble(stored, "key", document::ScrambleMode::Subtract), "Hello");
}

TEST(GeneralAccessorTest, OneForTheSharedPlatformNoneWithout) {
  {
    SharedDesktop<> shared;
    EXPECT_NE(General(), nullptr);
  }
  SetSharedPlatform(nullptr);
  EXPECT_EQ(General(), nullptr);
}

}  // namespace
}  // namespace platform::headless
