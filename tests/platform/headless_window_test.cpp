#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/bitmap.h"
#include "platform/headless/headless_platform.h"

namespace platform::headless {
namespace {

constexpr gfx::Pixel kWhite = 0xFFFFFF;

// Each channel is tested in the same way, so the order of red and blue does not matter. The margin
// up to 100 also catches softened edges of black text.
bool IsDark(gfx::Pixel p) { return ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100; }

int CountMatching(const gfx::Bitmap& image, const gfx::Rect& area, bool (*test)(gfx::Pixel)) {
  int count = 0;
  // Right and bottom are exclusive, and each match adds 1 because a bool converts to 0 or 1.
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += test(image.At(x, y));
  }
  return count;
}

WindowStyle Style(WindowKind kind, bool mainWindow = false, gfx::Colour background = 0xFFFFFF) {
  WindowStyle style;
  style.kind = kind;
  style.mainWindow = mainWindow;
  style.background = background;
  return style;
}

class HeadlessWindowTest : public ::testing::Test {
 protected:
  HeadlessPlatform desktop;

  // The cast is unchecked, so pass only windows made by this fixture's desktop.
  HeadlessWindow& Headless(Window& window) { return static_cast<HeadlessWindow&>(window); }
};

TEST_F(HeadlessWindowTest, PresentedPixelsStayInTheClientImage) {
  auto window = desktop.MakeWindow({});
  window->SetBounds({100, 50, 140, 80});
  gfx::Bitmap patch(10, 10, 0x123456);
  // The client area is 40 by 30, so of the 10 by 10 patch only columns 35 to 39 and rows 25 to 29
  // are kept.
  window->Present(patch, 35, 25);  // partly outside: clipped
  const gfx::Bitmap& image = Headless(*window).ClientImage();
  ASSERT_EQ(image.Width(), 40);
  ASSERT_EQ(image.Height(), 30);
  EXPECT_EQ(image.At(35, 25), 0x123456u);
  EXPECT_EQ(image.At(39, 29), 0x123456u);
  EXPECT_EQ(image.At(34, 25), kWhite);

  window->SetBounds({0, 0, 50, 30});  // growing keeps what was there
  EXPECT_EQ(Headless(*window).ClientImage().At(39, 29), 0x123456u);
  // The ten new columns are filled with the window's background, which is white by default.
  EXPECT_EQ(Headless(*window).ClientImage().At(45, 29), kWhite);
}

// A part goes where it lies in the image; of what is presented, only the pixels that differ
// count as changed.
TEST_F(HeadlessWindowTest, PresentingAPartChangesOnlyThePixelsThatDiffer) {
  auto window = desktop.MakeWindow({});
  window->SetBounds({0, 0, 40, 30});
  HeadlessWindow& headless = Headless(*window);
  gfx::Bitmap image(20, 20, kWhite);
  image.At(12, 7) = 0x123456;
  image.At(3, 3) = 0x654321;
  headless.ClearChangedBlocks();

  window->PresentPart(image, 10, 5, {10, 5, 20, 20});
  EXPECT_EQ(headless.ClientImage().At(22, 12), 0x123456u);
  EXPECT_EQ(headless.ClientImage().At(13, 8), kWhite);  // outside the part
  EXPECT_EQ(headless.ChangedBlocks(), (std::vector<Rect>{{22, 12, 23, 13}}));

  headless.ClearChangedBlocks();
  window->Present(image, 10, 5);
  EXPECT_EQ(headless.ClientImage().At(13, 8), 0x654321u);
  EXPECT_EQ(headless.ChangedBlocks(), (std::vector<Rect>{{13, 8, 14, 9}}));

  headless.ClearChangedBlocks();
  window->Present(image, 10, 5);  // all of it there already
  window->PresentPart(image, 0, 0, {0, 10, 20, 20});  // white over white
  window->PresentPart(image, 30, 0, {12, 0, 20, 20});  // beyond the client area
  EXPECT_TRUE(headless.ChangedBlocks().empty());
}

TEST_F(HeadlessWindowTest, PaintRequestsReachTheHandlerWhenMessagesAreProcessed) {
  auto window = desktop.MakeWindow({});
  int paints = 0;
  window->Handlers().paint = [&] { ++paints; };
  window->SetBounds({0, 0, 20, 20});
  desktop.ProcessMessages();
  EXPECT_EQ(paints, 0);  // hidden windows are not painted
  // Becoming visible causes one paint. The second round of messages adds none, because a request
  // is used up once it is handled.
  window->SetVisible(true);
  desktop.ProcessMessages();
  EXPECT_EQ(paints, 1);
  desktop.ProcessMessages();
  EXPECT_EQ(paints, 1);
  window->Invalidate();
  desktop.ProcessMessages();
  EXPECT_EQ(paints, 2);
}

TEST_F(HeadlessWindowTest, DialogWindowsHaveAFrameAroundTheirClientArea) {
  auto borderless = desktop.MakeWindow({});
  auto dialog = desktop.MakeWindow(Style(WindowKind::Dialog));
  borderless->SetBounds({0, 0, 100, 80});
  dialog->SetBounds({0, 0, 100, 80});
  EXPECT_EQ(borderless->FrameExtent(), (Size{0, 0}));
  EXPECT_EQ(borderless->ClientSize(), (Size{100, 80}));
  const Size frame = dialog->FrameExtent();
  EXPECT_GT(frame.width, 0);
  EXPECT_GT(frame.height, frame.width);
  // Bounds include the frame, so a dialog's client area is smaller than its bounds by FrameExtent.
  // To get a certain client size, add the extent to it first.
  EXPECT_EQ(dialog->ClientSize(), (Size{100 - frame.width, 80 - frame.height}));
}

TEST_F(HeadlessWindowTest, FullScreenSnapshotShowsTheChildOnTheBackdrop) {
  auto backdrop = desktop.MakeWindow(Style(WindowKind::Borderless, false, 0x000000));
  auto card = desktop.MakeWindow(Style(WindowKind::Borderless, true));
  backdrop->SetBounds({0, 0, 64, 48});
  card->SetBounds({20, 10, 40, 30});
  card->Present(gfx::Bitmap(20, 20, 0x00FF00), 0, 0);
  card->SetParent(backdrop.get());
  EXPECT_EQ(card->Parent(), backdrop.get());
  card->SetVisible(true);
  backdrop->SetVisible(true);

  // The child's bounds are taken relative to the backdrop: it covers columns 20 to 39 and rows 10
  // to 29, so (39, 29) is its last pixel and (40, 30) is backdrop again.
  gfx::Bitmap screen = Headless(*backdrop).Snapshot();
  EXPECT_EQ(screen.At(0, 0), 0x000000u);
  EXPECT_EQ(screen.At(20, 10), 0x00FF00u);
  EXPECT_EQ(screen.At(39, 29), 0x00FF00u);
  EXPECT_EQ(screen.At(40, 30), 0x000000u);

  card->SetParent(nullptr);
  // Once detached, the card is no longer drawn into the backdrop, although it is still visible.
  EXPECT_EQ(Headless(*backdrop).Snapshot().At(20, 10), 0x000000u);
}

TEST_F(HeadlessWindowTest, ZOrderAndCapture) {
  auto first = desktop.MakeWindow({});
  auto second = desktop.MakeWindow({});
  // Windows() runs from the bottom to the top, and a new window starts at the top.
  EXPECT_EQ(desktop.Windows().back(), second.get());
  first->BringToFront();
  EXPECT_EQ(desktop.Windows().back(), first.get());
  EXPECT_EQ(desktop.Windows().front(), second.get());

  second->SetMouseCapture(true);
  EXPECT_EQ(desktop.CapturedWindow(), second.get());
  first->SetMouseCapture(false);  // not the holder: no change
  EXPECT_EQ(desktop.CapturedWindow(), second.get());
  // Destroying the holder must clear the capture, or the desktop would keep a pointer to a dead
  // window.
  second.reset();
  EXPECT_EQ(desktop.CapturedWindow(), nullptr);
}

TEST_F(HeadlessWindowTest, ClosingTheMainWindowEndsTheMessageLoop) {
  auto card = desktop.MakeWindow(Style(WindowKind::Borderless, true));
  auto other = desktop.MakeWindow({});
  bool closeHandled = false;
  card->Handlers().close = [&] { closeHandled = true; };
  card->SetVisible(true);
  other->SetVisible(true);

  Headless(*other).SimulateClose();
  EXPECT_FALSE(desktop.QuitRequested());
  // The close is posted in advance because RunMessageLoop returns only after a quit request, which
  // has to come from within the loop.
  desktop.Post([&] { Headless(*card).SimulateClose(); });
  desktop.RunMessageLoop();
  EXPECT_TRUE(closeHandled);
  EXPECT_FALSE(card->Visible());
  EXPECT_TRUE(desktop.QuitRequested());
  // Closing hides the window but does not destroy it; the unique_ptr still owns it, so the desktop
  // can go on pointing to it.
  EXPECT_EQ(desktop.MainWindow(), card.get());
}

TEST_F(HeadlessWindowTest, MouseInputReachesTheHandlers) {
  auto window = desktop.MakeWindow({});
  std::vector<std::string> seen;
  window->Handlers().mouseDown = [&](MouseButton b, int x, int y) {
    seen.push_back("down " + std::to_string(static_cast<int>(b)) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  window->Handlers().mouseMove = [&](int x, int y) { seen.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
  window->Handlers().mouseUp = [&](MouseButton b, int, int) { seen.push_back("up " + std::to_string(static_cast<int>(b))); };
  HeadlessWindow& headless = Headless(*window);
  headless.SimulateMouseDown(MouseButton::Right, 3, 4);
  // Coordinates outside the client area, even negative ones, are passed on unchanged.
  headless.SimulateMouseMove(-5, 6);
  headless.SimulateMouseUp(MouseButton::Right, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 1 3,4", "move -5,6", "up 1"}));
}

class TextPanelTest : public HeadlessWindowTest {
 protected:
  // The order of these members matters: the panel is made on the card, and headless refers to the
  // panel. They are destroyed in reverse, so the panel normally goes before its card.
  std::unique_ptr<Window> card = desktop.MakeWindow(Style(WindowKind::Borderless));
  std::unique_ptr<TextPanel> panel = desktop.MakeTextPanel(*card);
  HeadlessTextPanel& headless = static_cast<HeadlessTextPanel&>(*panel);

  void SetUp() override {
    card->SetBounds({0, 0, 330, 120});
    panel->SetBounds({10, 40, 310, 91});
    panel->SetBold(true);
    panel->SetVerticalScrollBar(true);
  }
};

TEST_F(TextPanelTest, KeepsItsState) {
  panel->SetText("Hi\r\nthere");
  panel->SetTextColour(0x0000FF);
  panel->SetBackgroundColour(0x00FFFF);
  panel->SetBorder(true);
  panel->SetReadOnly(true);
  EXPECT_EQ(panel->Text(), "Hi\r\nthere");
  EXPECT_EQ(panel->TextColour(), 0x0000FFu);
  EXPECT_EQ(panel->BackgroundColour(), 0x00FFFFu);
  EXPECT_TRUE(panel->Border());
  EXPECT_TRUE(headless.ReadOnly());
  EXPECT_TRUE(headless.Bold());
  EXPECT_EQ(panel->Bounds(), (gfx::Rect{10, 40, 310, 91}));
}

TEST_F(TextPanelTest, RendersBackgroundBorderAndTextInItsColour) {
  panel->SetText("Many happy returns of the day");
  panel->SetTextColour(0x000000);
  panel->SetBackgroundColour(0xFFFF00);  // cyan in the card's encoding
  panel->SetBorder(true);
  // The card was never made visible; Snapshot draws it all the same.
  gfx::Bitmap image = Headless(*card).Snapshot();

  EXPECT_EQ(image.At(9, 39), kWhite);      // outside the panel
  EXPECT_EQ(image.At(10, 40), 0x000000u);  // border
  // Colours given to a panel have red in the lowest byte and pixels have it in the highest, so
  // 0xFFFF00 comes out as 0x00FFFF.
  EXPECT_EQ(image.At(150, 89), 0x00FFFFu); // background near the bottom, below the text
  // The area starts one pixel inside the panel, so the black border is not counted as text.
  EXPECT_GT(CountMatching(image, {11, 41, 280, 60}, IsDark), 30);

  panel->SetBorder(false);
  // With the border off, the panel's outermost column shows its background.
  EXPECT_EQ(Headless(*card).Snapshot().At(10, 60), 0x00FFFFu);
  panel->SetVisible(false);
  EXPECT_EQ(Headless(*card).Snapshot().At(150, 89), kWhite);
}

TEST_F(TextPanelTest, LongTextWrapsOntoFurtherLines) {
  panel->SetText("short");
  gfx::Bitmap oneLine = Headless(*card).Snapshot();
  panel->SetText("word word word word word word word word word word word word word word word word word");
  gfx::Bitmap wrapped = Headless(*card).Snapshot();
  // These rows lie below the first line of text. One short word leaves them without dark pixels,
  // so what is found there later comes from wrapping.
  const gfx::Rect secondLine{12, 56, 280, 70};
  EXPECT_EQ(CountMatching(oneLine, secondLine, IsDark), 0);
  EXPECT_GT(CountMatching(wrapped, secondLine, IsDark), 30);
}

TEST_F(TextPanelTest, OutlivingItsWindowIsHarmless) {
  // Reverses the usual order of destruction: the panel must keep its own state and not reach for
  // the window that is gone.
  card.reset();
  panel->SetText("still here");
  EXPECT_EQ(panel->Text(), "still here");
}

}  // namespace
}  // namespace platform::headless
