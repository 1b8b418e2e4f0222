// The card window's keys and its title.
#include <gtest/gtest.h>

#include <string>

#include "tests/view/card_stage.h"

namespace view {
namespace {

using platform::Rect;
using stage::CardStage;

// The blank card without its panel: 430 × 430, centred on the 1024 × 768 screen at (297, 169).
class CardKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage.card.SetpMessageVisible(false);
    stage.card.SetFullScreen(false);  // a blank card starts full screen
    stage.view.Redraw(true);
    stage.view.CentreCardWindow();
    stage.view.ShowCardWindow(true);
    stage.view.ArmMenu();
  }

  bool FullScreen() { return stage.card.FullScreen() && stage.Backdrop().Visible(); }

  CardStage stage;
};

TEST_F(CardKeyboardTest, F11SwitchesFullScreenAndEscLeavesIt) {
  const Rect centred = stage.view.CardForm().Bounds();
  stage.Window().SimulateKeyDown(platform::kKeyF11);
  EXPECT_TRUE(FullScreen());
  stage.Window().SimulateKeyDown(platform::kKeyF11);
  EXPECT_FALSE(FullScreen());

  stage.Window().SimulateKeyDown(platform::kKeyEscape);  // in a window Esc does nothing
  EXPECT_FALSE(FullScreen());
  stage.Window().SimulateKeyDown(platform::kKeyF11);
  stage.Window().SimulateKeyDown(platform::kKeyEscape);
  EXPECT_FALSE(FullScreen());
  EXPECT_TRUE(stage.view.CardForm().Visible());
  EXPECT_EQ(stage.view.CardForm().Bounds(), centred);
  EXPECT_TRUE(stage.actions.calls.empty());
}

TEST_F(CardKeyboardTest, TheMenuKeyOpensTheMenuAtTheCardInAWindowAndInFullScreen) {
  stage.desktop.SetCursorPos({5, 5});  // far from the card: the menu does not follow the mouse
  stage.Window().SimulateMenuKey();
  ASSERT_EQ(stage.desktop.MenuShows().size(), 1u);
  // The picture's top left corner, inside the 50-pixel frame.
  EXPECT_EQ(stage.desktop.MenuShows()[0].position, (platform::Point{297 + 50, 169 + 50}));

  stage.Window().SimulateKeyDown(platform::kKeyF11);
  stage.Window().SimulateMenuKey();
  ASSERT_EQ(stage.desktop.MenuShows().size(), 2u);
  EXPECT_EQ(stage.desktop.MenuShows()[1].position, (platform::Point{297 + 50, 169 + 50}));
}

TEST(CardTitleTest, TheMessagesFirstLineOrElseTheFileName) {
  struct Case {
    const char* message;
    const char* title;
  };
  for (const Case& c : {Case{"Happy birthday!\r\nLove, Ann", "Happy birthday!"}, Case{"One line", "One line"},
                        Case{"", "card.exe"}, Case{"  \r\nSecond line", "card.exe"}}) {
    CardStage stage;
    stage.card.SetMessageText(c.message);
    stage.view.NameCardWindow("card.exe");
    EXPECT_EQ(stage.Window().Caption(), c.title) << c.message;
  }
}

}  // namespace
}  // namespace view
