// Dragging the card window, clicks on its labels and the right-click menu.
#include <gtest/gtest.h>

#include <string>

#include "animation/effect_record.h"
#include "document/zip_handler.h"
#include "gfx/bmp_writer.h"
#include "tests/view/card_stage.h"

namespace view {
namespace {

using platform::MouseButton;
using platform::Rect;
using stage::CardStage;

// The blank card without its panel: 430 × 430 with the picture at (50, 50), centred on the
// 1024 × 768 screen at (297, 169).
class CardMouseTest : public ::testing::Test {
 protected:
  // The order matters: the full redraw sizes the window for a card without its panel, and centring
  // then works from that size, (1024 − 430) / 2 = 297 and (768 − 430) / 2 = 169. The menu is left
  // unarmed, so a test that needs it on a right release calls ArmMenu itself.
  void SetUp() override {
    stage.card.SetpMessageVisible(false);
    stage.view.Redraw(true);
    stage.view.CentreCardWindow();
    stage.view.ShowCardWindow(true);
  }

  // The centre of a label in window client coordinates.
  platform::Point CentreOf(const tlink& label) {
    // Labels are placed relative to the picture, so the 50 pixels of the frame are added on both
    // axes.
    return {50 + label.Left() + label.Width() / 2, 50 + label.Top() + label.Height() / 2};
  }

  size_t MenuShows() const { return stage.desktop.MenuShows().size(); }

  CardStage stage;
};

// The expected bounds are screen coordinates after a single move from the centred position.
struct DragCase {
  const char* name;
  int toX, toY;  // where the mouse goes, pressed at (100, 100)
  Rect expected;
};

// Takes its parameter through WithParamInterface because CardMouseTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class CardDragTest : public CardMouseTest, public ::testing::WithParamInterface<DragCase> {};

// The window moves by the distance between the press and the current mouse position. The mouse
// stays captured from press to release, so the drag goes on when the mouse is outside the window.
TEST_P(CardDragTest, WindowFollowsTheMouseAndKeeps32PixelsOnTheScreen) {
  const DragCase& c = GetParam();
  stage.view.CardMouseDown(MouseButton::Left, 100, 100);
  EXPECT_TRUE(stage.view.MouseHeld());
  EXPECT_EQ(stage.desktop.CapturedWindow(), &stage.Window());
  stage.view.CardMouseMove(c.toX, c.toY);
  EXPECT_EQ(stage.view.CardForm().Bounds(), c.expected);

  stage.view.CardMouseUp(MouseButton::Left, c.toX, c.toY);
  EXPECT_FALSE(stage.view.MouseHeld());
  EXPECT_EQ(stage.desktop.CapturedWindow(), nullptr);
}

// SmallStep moves by (10, −5), from (297, 169) to (307, 164). The far moves stop where 32 pixels
// are still on the screen: at the left the right edge stays at 32, so left is 32 − 430 = −398, and
// at the right the left edge stops at 1024 − 32 = 992. The other axis keeps its place.
INSTANTIATE_TEST_SUITE_P(
    Moves, CardDragTest,
    ::testing::Values(DragCase{"SmallStep", 110, 95, {307, 164, 737, 594}},
                      DragCase{"FarLeft", -5000, 100, {32 - 430, 169, 32, 599}},
                      DragCase{"FarRight", 5000, 100, {1024 - 32, 169, 1024 - 32 + 430, 599}},
                      DragCase{"FarUp", 100, -5000, {297, 32 - 430, 727, 32}},
                      DragCase{"FarDown", 100, 5000, {297, 768 - 32, 727, 768 - 32 + 430}}),
    [](const auto& info) { return std::string(info.param.name); });

// The move comes after the release, so it must leave the window where it was.
TEST_F(CardMouseTest, MiddleButtonDragsAndReleaseEndsTheDrag) {
  stage.view.CardMouseDown(MouseButton::Middle, 100, 100);
  stage.view.CardMouseUp(MouseButton::Middle, 100, 100);
  stage.view.CardMouseMove(150, 150);
  EXPECT_EQ(stage.view.CardForm().Bounds(), (Rect{297, 169, 727, 599}));
}

// The menu opens on the press itself, not on the release. The later move by 40 pixels would shift
// the window if the press had also begun a drag.
TEST_F(CardMouseTest, PressOnALabelRunsItsCommandAndStartsNoDrag) {
  const platform::Point menu = CentreOf(stage.view.Links().MenuLabel());
  stage.view.CardMouseDown(MouseButton::Left, menu.x, menu.y);
  EXPECT_EQ(MenuShows(), 1u);
  EXPECT_FALSE(stage.view.MouseHeld());

  stage.view.CardMouseMove(menu.x + 40, menu.y + 40);
  EXPECT_EQ(stage.view.CardForm().Bounds(), (Rect{297, 169, 727, 599}));
}

// A blank card has no link, so the label is hidden, yet a press inside its bounds still counts as
// a press on a label: no drag starts, and the empty link gives the shell nothing.
TEST_F(CardMouseTest, EmptyWebLabelStillAnswersAtTheBottomLeftAndHandsNothingOver) {
  const tlink& web = stage.view.Links().WebLabel();
  EXPECT_FALSE(web.Visible());
  stage.view.CardMouseDown(MouseButton::Left, 50 + web.Left() + 1, 50 + web.Top() + 1);
  EXPECT_FALSE(stage.view.MouseHeld());
  EXPECT_TRUE(stage.desktop.HeadlessShellServices().HandOffs().empty());
}

// The client point (100, 100) lies at (397, 269) on the screen, so a menu at (400, 300) shows that
// its place comes from the cursor and not from the click's coordinates. Press and release together
// must open one menu, not two.
TEST_F(CardMouseTest, RightClickOpensTheMenuOnceAtTheMousePosition) {
  stage.desktop.SetCursorPos({400, 300});
  stage.view.ArmMenu();
  stage.view.CardMouseDown(MouseButton::Right, 100, 100);
  stage.view.CardMouseUp(MouseButton::Right, 100, 100);
  ASSERT_EQ(MenuShows(), 1u);
  EXPECT_EQ(stage.desktop.MenuShows()[0].position, (platform::Point{400, 300}));
  EXPECT_FALSE(stage.view.MouseHeld());
}

// The same release is sent twice and only ArmMenu lies between, so arming alone makes the
// difference; no press is needed.
TEST_F(CardMouseTest, RightReleaseOpensTheMenuOnlyOnceArmed) {
  stage.view.CardMouseUp(MouseButton::Right, 100, 100);
  EXPECT_EQ(MenuShows(), 0u);
  stage.view.ArmMenu();
  stage.view.CardMouseUp(MouseButton::Right, 100, 100);
  EXPECT_EQ(MenuShows(), 1u);
}

// Watches the label's top left corner, which shows the white picture at rest and the link colour
// while the label is hovered. HoverIndex is 1 for the menu label and −1 when the mouse is over no
// label.
TEST_F(CardMouseTest, HoveringALabelHighlightsItUntilTheMouseLeaves) {
  stage.card.SetpLinkColor(0x00FF00);
  stage.view.Redraw(true);
  const tlink& menu = stage.view.Links().MenuLabel();
  const int cornerX = 50 + menu.Left(), cornerY = 50 + menu.Top();
  EXPECT_EQ(stage.Window().ClientImage().At(cornerX, cornerY), 0xFFFFFFu);

  const platform::Point centre = CentreOf(menu);
  stage.view.CardMouseMove(centre.x, centre.y);
  EXPECT_EQ(stage.view.Links().List().HoverIndex(), 1);
  EXPECT_EQ(stage.Window().ClientImage().At(cornerX, cornerY), gfx::PixelFromColour(0x00FF00));

  stage.view.CardMouseMove(100, 100);
  EXPECT_EQ(stage.view.Links().List().HoverIndex(), -1);
  EXPECT_EQ(stage.Window().ClientImage().At(cornerX, cornerY), 0xFFFFFFu);
}

// A sprite of three frames, red, green and blue, that steps every 100 ms.
class AnimatedCardTest : public CardMouseTest {
 protected:
  // The base SetUp must be called by hand and comes first, so that the window is sized and shown
  // before the sprite is drawn on it.
  void SetUp() override {
    CardMouseTest::SetUp();
    gfx::Bitmap frames(30, 10);
    // x / 10 picks the colour, so columns 0 to 9 are red, 10 to 19 green and 20 to 29 blue. The
    // width of 10 set on the strip below cuts it into these three frames.
    for (int x = 0; x < 30; ++x)
      for (int y = 0; y < 10; ++y) frames.At(x, y) = kFrameColours[x / 10];
    std::string bmp, error;
    gfx::WriteBmp(frames, bmp, error);
    animation::TSAN* strip = stage.group.NewStrip();
    strip->SetpI(document::PackPayload(bmp));
    strip->SetpW(10);
    animation::TEffectRecord effect;
    effect.X = 100;
    effect.Y = 100;
    effect.Delay = 100;
    stage.group.Effect(stage.group.AddEffect(effect)).Active = true;
    stage.view.Redraw(false);
  }

  // A point inside the 10 × 10 sprite at (100, 100) of the picture, moved by the 50-pixel frame
  // into client coordinates.
  gfx::Pixel Shown() { return stage.Window().ClientImage().At(50 + 105, 50 + 105); }
  // Frame counts from 1, so frame 1 is kFrameColours[0].
  gfx::Pixel Current() { return kFrameColours[stage.group.Effect(0).Frame - 1]; }
  // 101 ms is just past the effect's delay of 100, enough for one step.
  void NextFrame() {
    stage.desktop.Clock().Advance(101);
    stage.group.Tick();
  }

  static constexpr gfx::Pixel kFrameColours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
};

// The press at (20, 20) is on the frame, away from the labels, so it starts a drag. The group
// keeps stepping while the button is down, and only the window's picture stands still; the first
// frame after the release is painted again.
TEST_F(AnimatedCardTest, FramesAreNotRepaintedWhileTheWindowIsDragged) {
  EXPECT_EQ(Shown(), kFrameColours[0]);
  NextFrame();
  EXPECT_EQ(Shown(), Current());

  stage.view.CardMouseDown(MouseButton::Left, 20, 20);
  const gfx::Pixel held = Shown();
  NextFrame();
  EXPECT_NE(Current(), held);
  EXPECT_EQ(Shown(), held);

  stage.view.CardMouseUp(MouseButton::Left, 20, 20);
  NextFrame();
  EXPECT_EQ(Shown(), Current());
}

// The clock does not move, so the sprite still shows its first frame at the new place, while the
// old place must be white again.
TEST_F(AnimatedCardTest, PictureComesBackWhereASpriteWas) {
  stage.group.Effect(0).X = 200;
  stage.view.Redraw(false);
  EXPECT_EQ(Shown(), 0xFFFFFFu);
  EXPECT_EQ(stage.Window().ClientImage().At(50 + 205, 50 + 105), kFrameColours[0]);
}

// The view is told of a frame change before and after the delay has passed, and the window must
// keep the red frame both times.
TEST_F(AnimatedCardTest, StoppedAnimationsRepaintNothing) {
  stage.group.SetStopped(true);
  stage.view.AnimationFrameChanged();
  stage.desktop.Clock().Advance(101);
  stage.group.Advance();
  stage.view.AnimationFrameChanged();
  EXPECT_EQ(Shown(), kFrameColours[0]);
}

}  // namespace
}  // namespace view
