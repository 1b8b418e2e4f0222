// The card window's size, the place of picture and message panel, and what each kind of
// redraw puts on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/effect_record.h"
#include "document/zip_handler.h"
#include "gfx/draw.h"
#include "tests/view/card_stage.h"

namespace view {
namespace {

using gfx::PixelFromColour;
using platform::Rect;
using stage::CardStage;
using stage::PlainPicture;

// A pixel value, 0x00RRGGBB, that differs from the white of the blank picture and from the frame
// colours, so a single pixel tells picture from frame. Colours have red in the low byte instead
// and go through PixelFromColour before they are compared with pixels.
constexpr gfx::Pixel kPictureFill = 0x2050A0;
// Ring 0 of the "Default" frame: its colour scaled by the shade.
constexpr gfx::Colour kDefaultOuterRing = 0x97623A;

// The last two figures are the expected window size. The band is added to the frame size on all
// four sides, and a width of 0 means that no band is set.
struct GeometryCase {
  const char* name;
  int frameSize;
  int bandWidth;
  bool messageVisible;
  int pictureWidth, pictureHeight;
  int windowWidth, windowHeight;
};

// A 20 × 20 sprite of one colour (0xABCDEF) at (x, y) of the picture.
void AddSprite(CardStage& stage, int x, int y) {
  // The strip is as wide as the sprite and so holds a single frame. Nothing is redrawn here: the
  // caller has to call Redraw before the sprite can be seen.
  animation::TSAN* strip = stage.group.NewStrip();
  std::string bmp, error;
  gfx::WriteBmp(gfx::Bitmap(20, 20, 0xABCDEF), bmp, error);
  strip->SetpI(document::PackPayload(bmp));
  strip->SetpW(20);
  animation::TEffectRecord effect;
  effect.X = x;
  effect.Y = y;
  stage.group.Effect(stage.group.AddEffect(effect)).Active = true;
}

class CardGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

// Finds the edges by colour: the first pixel inside the inset and the last column of the picture
// must have the picture's colour, and the pixel left of the inset must not.
TEST_P(CardGeometryTest, WindowSurroundsPictureAndPanelWithTheFrame) {
  const GeometryCase& c = GetParam();
  CardStage stage;
  const document::CardPicture picture = PlainPicture(c.pictureWidth, c.pictureHeight, kPictureFill);
  stage.card.ResetCard(&picture);
  stage.card.SetpSize(static_cast<uint8_t>(c.frameSize));
  if (c.bandWidth > 0) stage.card.SetBand(0, {0xFFFFFF, 0x000000, static_cast<uint8_t>(c.bandWidth)});
  stage.card.SetpMessageVisible(c.messageVisible);
  stage.view.Redraw(true);

  // The distance from the window's edge to the picture, the same on each side. With frame 10 and
  // band 6 it is 16, so a 100 × 80 picture needs a window of 132 × 112.
  const int inset = c.frameSize + c.bandWidth;
  const Rect bounds = stage.view.CardForm().Bounds();
  EXPECT_EQ(bounds.Width(), c.windowWidth);
  EXPECT_EQ(bounds.Height(), c.windowHeight);
  const gfx::Bitmap& client = stage.Window().ClientImage();
  EXPECT_EQ(client.At(inset, inset), kPictureFill);
  EXPECT_EQ(client.At(inset + c.pictureWidth - 1, inset + c.pictureHeight / 2), kPictureFill);
  // Without a frame there is no column to the left of the picture, and At(-1, 0) would lie outside
  // the bitmap.
  if (inset > 0) {
    EXPECT_NE(client.At(inset - 1, inset), kPictureFill);
  }

  platform::TextPanel& panel = stage.view.Message().Control();
  EXPECT_EQ(panel.Visible(), c.messageVisible);
  // The bounds are checked only for a visible panel; nothing is required of them while it is
  // hidden.
  if (c.messageVisible) {
    EXPECT_EQ(panel.Bounds(), (Rect{inset, inset + c.pictureHeight, inset + c.pictureWidth,
                                    inset + c.pictureHeight + MessagePanel::kHeight}));
  }
}

// The panel adds 51 rows and no columns: 330 + 2 · 50 + 51 = 481 with the default frame, and 120 +
// 51 = 171 without a frame.
INSTANTIATE_TEST_SUITE_P(
    Figures, CardGeometryTest,
    ::testing::Values(GeometryCase{"DefaultFrame", 50, 0, false, 330, 330, 430, 430},
                      GeometryCase{"DefaultFrameWithPanel", 50, 0, true, 330, 330, 430, 481},
                      GeometryCase{"NoFrame", 0, 0, false, 200, 120, 200, 120},
                      GeometryCase{"NoFrameWithPanel", 0, 0, true, 200, 120, 200, 171},
                      GeometryCase{"FrameAndBand", 10, 6, false, 100, 80, 132, 112}),
    [](const auto& info) { return std::string(info.param.name); });

// Right and bottom are one past the last pixel: 50 + 330 = 380 and 380 + 51 = 431, which leaves
// the 50 rows of the lower frame in a window 481 high.
TEST(CardWindowTest, PanelOccupiesTheBandBelowThePictureInsideTheFrame) {
  CardStage stage;
  stage.card.SetpMessageVisible(true);
  stage.view.Redraw(true);
  // Columns 50 … 379, rows 380 … 430 of a 430 × 481 window.
  EXPECT_EQ(stage.view.Message().Control().Bounds(), (Rect{50, 380, 380, 431}));
}

// Each layer gets its own colour, and each is checked at a point where it must cover the one
// beneath. The link and panel colours are set before the full redraw, which has to take them up.
TEST(CardWindowTest, LayersPaintFrameThenPictureThenSpritesThenLabelsThenPanel) {
  CardStage stage;
  stage.card.SetpMessageVisible(true);
  stage.card.SetpMessageBkColor(0x00FF00);
  stage.card.SetpLinkColor(0x0000FF);
  // Over the bottom right corner, under the "menu" label.
  AddSprite(stage, 310, 310);
  stage.view.Redraw(true);
  tlink& menu = stage.view.Links().MenuLabel();
  // Only a hovered label fills its block with the link colour, so the mouse is moved onto the
  // label before the screen is read.
  stage.view.CardMouseMove(50 + menu.Left() + 1, 50 + menu.Top() + 1);

  // The snapshot is used here because it includes the message panel, which lies over the window as
  // a control of its own.
  const gfx::Bitmap screen = stage.Screen();
  EXPECT_EQ(screen.At(0, 0), PixelFromColour(kDefaultOuterRing));
  EXPECT_EQ(screen.At(429, 480), PixelFromColour(kDefaultOuterRing));
  EXPECT_EQ(screen.At(60, 60), 0xFFFFFFu);   // the blank picture
  EXPECT_EQ(screen.At(50 + 329, 50 + 329), 0xABCDEFu);  // the sprite over it
  // The hovered label's block over the sprite, outside the label's text.
  const int blockRight = menu.Left() + menu.Width() - 1, blockBottom = menu.Top() + menu.Height() - 1;
  // The sprite starts at 310 on both axes. If the label's corner lay before that, the colour check
  // below would not show that the label is painted over the sprite.
  ASSERT_GE(blockRight, 310);
  ASSERT_GE(blockBottom, 310);
  EXPECT_EQ(screen.At(50 + blockRight, 50 + blockBottom), PixelFromColour(0x0000FF));
  // Column 200 and row 400 lie inside the panel, which covers columns 50 to 379 and rows 380 to
  // 430.
  EXPECT_EQ(screen.At(200, 400), PixelFromColour(0x00FF00));  // the panel over its band
}

TEST(CardWindowTest, QuickRedrawPutsOnlyWhereASpriteWasAndIsOnTheWindow) {
  CardStage stage;
  stage.card.SetpMessageVisible(false);
  AddSprite(stage, 100, 100);
  stage.view.Redraw(true);
  const gfx::Bitmap frameBefore = stage.view.FrameBuffer();
  // Scribble on the window's ring and picture: a quick redraw puts back only the sprite's old
  // and new places (window 150..170 and 160..180 across).
  gfx::Bitmap scribble(430, 430, 0x010203);
  stage.view.CardForm().Present(scribble, 0, 0);
  stage.group.Effect(0).X = 110;

  stage.view.Redraw(false);

  const gfx::Bitmap& client = stage.Window().ClientImage();
  EXPECT_EQ(client.At(0, 0), 0x010203u);
  EXPECT_EQ(client.At(50, 50), 0x010203u);
  EXPECT_EQ(client.At(150, 150), 0xFFFFFFu);
  EXPECT_EQ(client.At(179, 169), 0xABCDEFu);
  EXPECT_EQ(client.At(180, 150), 0x010203u);
  EXPECT_EQ(client.At(150, 170), 0x010203u);
  EXPECT_TRUE(std::equal(frameBefore.Data(), frameBefore.Data() + 430 * 430, stage.view.FrameBuffer().Data()));

  stage.view.PaintWindow();  // a paint brings the whole frame back
  EXPECT_EQ(stage.Window().ClientImage().At(0, 0), PixelFromColour(kDefaultOuterRing));
  EXPECT_EQ(stage.Window().ClientImage().At(50, 50), 0xFFFFFFu);
}

// What a sprite's step sends to the screen is only the pixels it changed, while the window
// shows what a full redraw shows; a sprite that stays sends nothing.
TEST(CardWindowTest, ASteppingSpritePresentsOnlyTheBlocksItChanged) {
  CardStage quick, full;
  for (CardStage* stage : {&quick, &full}) {
    stage->card.SetpMessageVisible(false);
    AddSprite(*stage, 100, 100);
    AddSprite(*stage, 250, 40);
  }
  quick.view.Redraw(true);
  struct Step {
    int x;
    std::vector<Rect> blocks;  // window coordinates: the picture starts at (50, 50)
  };
  const Step steps[] = {
      {104, {{150, 150, 154, 170}, {170, 150, 174, 170}}},  // uncovered on the left, covered on the right
      {104, {}},
      {300, {{154, 150, 174, 170}, {350, 150, 370, 170}}},
      {290, {{360, 150, 370, 170}, {340, 150, 350, 170}}},
  };
  for (const Step& step : steps) {
    quick.group.Effect(0).X = step.x;
    full.group.Effect(0).X = step.x;
    quick.Window().ClearChangedBlocks();
    quick.view.Redraw(false);
    full.view.Redraw(true);
    EXPECT_EQ(quick.Window().ChangedBlocks(), step.blocks) << "sprite at " << step.x;
    const gfx::Bitmap& shown = quick.Window().ClientImage();
    const gfx::Bitmap& expected = full.Window().ClientImage();
    ASSERT_TRUE(std::equal(shown.Data(), shown.Data() + 430 * 430, expected.Data())) << "sprite at " << step.x;
  }
}

// Quick redraws leave the labels alone while no sprite comes near them; what they show must
// still be what a full redraw shows, frame after frame, as a sprite crosses both labels.
TEST(CardWindowTest, QuickRedrawsShowWhatAFullRedrawShowsAsASpriteCrossesTheLabels) {
  // Both stages get the same card and the same sprite positions. One is redrawn fully once and
  // then only quickly, the other fully each time, and so gives the expected picture.
  CardStage quick, full;
  for (CardStage* stage : {&quick, &full}) {
    stage->card.SetpLink("https://example.org/a-long-link");
    // The sprite covers rows 315 to 334 and is cut off at the picture's lower edge, row 329, where
    // the labels are.
    AddSprite(*stage, 0, 315);
  }
  quick.view.Redraw(true);
  // The sprite jumps back and forth, so labels must come out right both when it arrives and when
  // it leaves. At 320 it also hangs 10 pixels over the right edge.
  for (const int x : {150, 0, 10, 60, 150, 250, 300, 320, 150, 100}) {
    quick.group.Effect(0).X = x;
    full.group.Effect(0).X = x;
    quick.view.Redraw(false);
    full.view.Redraw(true);
    const gfx::Bitmap& shown = quick.view.PictureLayer();
    const gfx::Bitmap& expected = full.view.PictureLayer();
    // Stops at the first difference, since later quick redraws build on the layer that is already
    // wrong.
    ASSERT_TRUE(std::equal(shown.Data(), shown.Data() + 330 * 330, expected.Data())) << "sprite at " << x;
  }
}

// A quick redraw normally leaves the rings on the window alone, but a changed frame colour must
// reach them: 255 · 60 / 100 = 153, which is 0x99. The dirty flag has to be down again afterwards.
TEST(CardWindowTest, QuickRedrawRedrawsTheRingsAfterAColourChange) {
  CardStage stage;
  stage.view.Redraw(true);
  stage.card.SetpColor(0x00FF00);  // pShade 60 makes the outer ring 0x009900
  stage.view.Redraw(false);
  EXPECT_EQ(stage.Window().ClientImage().At(0, 0), PixelFromColour(0x009900));
  EXPECT_FALSE(stage.card.FrameDirty());
}

// A full redraw that finds the size unchanged must not undo what happened to the window since. The
// window is moved and the panel hidden by hand, and both must stay so although the card still has
// its message visible; only the new border is taken over.
TEST(CardWindowTest, FullRedrawOfTheSameSizeKeepsWindowAndPanelAndAppliesOnlyTheBorder) {
  CardStage stage;
  stage.card.SetpMessageVisible(true);
  stage.card.SetpMessageBorder(false);
  stage.view.Redraw(true);
  // Moved but still 430 × 481, the size that the next redraw works out.
  stage.view.CardForm().SetBounds({7, 9, 7 + 430, 9 + 481});
  platform::TextPanel& panel = stage.view.Message().Control();
  panel.SetVisible(false);

  stage.card.SetpMessageBorder(true);
  stage.view.Redraw(true);

  EXPECT_EQ(stage.view.CardForm().Bounds(), (Rect{7, 9, 437, 490}));
  EXPECT_FALSE(panel.Visible());
  EXPECT_EQ(panel.Bounds(), (Rect{50, 380, 380, 431}));
  EXPECT_TRUE(panel.Border());
}

// Left, top and right stay and the bottom moves down by the panel's height. The window is not
// centred again, so it does not jump when the panel appears.
TEST(CardWindowTest, ShowingThePanelGrowsTheWindowFromItsTopLeftCorner) {
  CardStage stage;
  stage.card.SetpMessageVisible(false);
  stage.view.Redraw(true);
  stage.view.CentreCardWindow();
  const Rect before = stage.view.CardForm().Bounds();

  stage.card.SetpMessageVisible(true);
  stage.view.Redraw(true);

  const Rect after = stage.view.CardForm().Bounds();
  EXPECT_EQ(after, (Rect{before.left, before.top, before.right, before.bottom + MessagePanel::kHeight}));
  EXPECT_TRUE(stage.view.Message().Control().Visible());
}

// The full redraw fills the panel from the card. The way back is a separate step: text typed into
// the panel reaches the card through TakeMessage.
TEST(CardWindowTest, PanelShowsTheCardsMessageAndTheViewersEditsGoBack) {
  CardStage stage;
  stage.card.SetMessageText("Happy\r\nbirthday");
  stage.card.SetpMessageColor(0x0000FF);
  stage.view.Redraw(true);
  platform::TextPanel& panel = stage.view.Message().Control();
  EXPECT_EQ(panel.Text(), "Happy\r\nbirthday");
  EXPECT_EQ(panel.TextColour(), 0x0000FFu);

  panel.SetText("Edited");
  stage.view.Message().TakeMessage(stage.card);
  EXPECT_EQ(stage.card.MessageText(), "Edited");
}

TEST(CardWindowTest, CardLargerThanTheScreenIsCentredWithNegativeLeftAndTop) {
  CardStage stage;
  stage.desktop.SetScreenSize({800, 600});
  // With the 50-pixel frame on each side the differences are odd, −301 and −199, so the rounding
  // shows: rounding down would give −151 and −100.
  const document::CardPicture picture = PlainPicture(1001, 699, kPictureFill);
  stage.card.ResetCard(&picture);
  stage.card.SetpMessageVisible(false);
  stage.view.Redraw(true);
  stage.view.CentreCardWindow();
  // 1101 × 799: (800 − 1101) / 2 and (600 − 799) / 2, truncated toward zero.
  EXPECT_EQ(stage.view.CardForm().Bounds(), (Rect{-150, -99, -150 + 1101, -99 + 799}));
}

// Follows one card through three states: full screen but hidden, full screen and shown, and back
// in a window.
TEST(CardWindowTest, FullScreenPutsTheCardOnTheBlackBackdropOnlyWhileShown) {
  CardStage stage;
  stage.view.CentreCardWindow();
  const Rect centred = stage.view.CardForm().Bounds();
  stage.card.SetFullScreen(false);
  // A blank card is already in full screen, so it is switched off first to make this a real
  // change. The card becomes the backdrop's child at once, even while both are hidden.
  stage.card.SetFullScreen(true);  // hidden: the backdrop stays hidden too
  EXPECT_FALSE(stage.Backdrop().Visible());
  EXPECT_EQ(stage.view.CardForm().Parent(), &stage.view.BackdropForm());

  stage.view.ShowCardWindow(true);
  EXPECT_TRUE(stage.Backdrop().Visible());
  EXPECT_EQ(stage.Backdrop().Bounds(), (Rect{0, 0, 1024, 768}));
  // The bounds of a child are relative to its parent. The backdrop starts at (0, 0) here, so the
  // numbers stay the same as in a window.
  EXPECT_EQ(stage.view.CardForm().Bounds(), centred);
  const gfx::Bitmap screen = stage.Backdrop().Snapshot();
  EXPECT_EQ(screen.At(5, 5), 0x000000u);
  EXPECT_EQ(screen.At(centred.left, centred.top), PixelFromColour(kDefaultOuterRing));

  stage.view.SetFullScreen(false);
  EXPECT_FALSE(stage.Backdrop().Visible());
  EXPECT_EQ(stage.view.CardForm().Parent(), nullptr);
  EXPECT_TRUE(stage.view.CardForm().Visible());
  EXPECT_EQ(stage.view.CardForm().Bounds(), centred);
}

// The monitor does not start at (0, 0), so screen coordinates and coordinates inside the backdrop
// differ, and a missed conversion in either direction would move the card.
TEST(CardWindowTest, FullScreenCoversTheMonitorThatHoldsTheCardAndKeepsTheCardInPlace) {
  CardStage stage;
  const Rect monitor{1024, -100, 1024 + 800, 500};  // a second monitor, right of the first and higher
  stage.desktop.SetMonitorBounds(monitor);
  stage.card.SetFullScreen(false);
  stage.view.ShowCardWindow(true);
  const Rect start = stage.view.CardForm().Bounds();
  const Rect placed{1100, -20, 1100 + start.Width(), -20 + start.Height()};
  stage.view.CardForm().SetBounds(placed);

  stage.view.SetFullScreen(true);
  EXPECT_EQ(stage.Backdrop().Bounds(), monitor);
  EXPECT_EQ(stage.view.CardForm().Parent(), &stage.view.BackdropForm());
  // The card at (1100, −20) on the screen is at (76, 80) inside a backdrop that starts at (1024,
  // −100).
  EXPECT_EQ(stage.view.CardForm().Bounds(), placed.Moved(-monitor.left, -monitor.top));

  stage.view.SetFullScreen(false);
  EXPECT_EQ(stage.view.CardForm().Parent(), nullptr);
  // Leaving full screen adds the monitor's origin again, so the card ends exactly where it
  // started.
  EXPECT_EQ(stage.view.CardForm().Bounds(), placed);
}

TEST(CardWindowTest, WindowShowsTheCardCursorAndCommandsTheHourglass) {
  CardStage stage;
  EXPECT_EQ(stage.Window().Cursor(), platform::CursorShape::CardCursor);
  EXPECT_EQ(stage.view.Links().WebLabel().Cursor(), platform::CursorShape::CardCursor);
  // The command is run directly and not through the menu, so the missing sound that greys the menu
  // item does not hold it back. The start succeeds and no error follows, hence a single recorded
  // cursor.
  stage.view.CardCommand(CardCommandId::Play);
  EXPECT_EQ(stage.actions.cursors, std::vector{platform::ScreenCursor::Wait});
  EXPECT_EQ(stage.desktop.CurrentScreenCursor(), platform::ScreenCursor::Default);
}

}  // namespace
}  // namespace view
