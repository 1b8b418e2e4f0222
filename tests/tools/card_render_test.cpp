// vellumio-card render: the card window as the player shows it, sprites at a given time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "animation/group.h"
#include "document/card_block.h"
#include "document/zip_handler.h"
#include "gfx/bmp_writer.h"
#include "platform/headless/headless_platform.h"
#include "tools/commands/card_render.h"
#include "tools/commands/commands.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// One plain colour for each frame, so a single pixel tells which frame is showing.
constexpr gfx::Pixel kFrames[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// A blank card in the "Default" frame (inset 50) with one sprite of three frames at (20, 20)
// that steps every 100 ms, written after a stand-in player.
class CardRenderTest : public ::testing::Test {
 protected:
  CardRenderTest() {
    // mkdtemp writes the chosen name over the six X's, so it needs a buffer it may change.
    std::string pattern = (fs::temp_directory_path() / "vellumio-render-test-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    platform::headless::HeadlessPlatform desktop;
    animation::TSAG group(desktop);
    document::CardDocument card(nullptr, &group);
    card.ResetCard();
    // The strip is 30 by 10 pixels and x / 10 picks the colour: columns 0 to 9 red, 10 to 19
    // green, 20 to 29 blue. A width of 10 set on the strip then cuts it at those borders.
    gfx::Bitmap frames(30, 10);
    for (int x = 0; x < 30; ++x)
      for (int y = 0; y < 10; ++y) frames.At(x, y) = kFrames[x / 10];
    std::string bmp, error;
    gfx::WriteBmp(frames, bmp, error);
    animation::TSAN* strip = group.NewStrip();
    strip->SetpI(document::PackPayload(bmp));
    strip->SetpW(10);
    animation::TEffectRecord effect;
    effect.X = 20;
    effect.Y = 20;
    effect.Delay = 100;
    // AddEffect returns the index of the stored effect, and it is that stored record which is
    // switched on.
    group.Effect(group.AddEffect(effect)).Active = true;
    // The stream starts with the player's bytes and the card block goes after them, as in a
    // finished card.
    document::MemoryStream file(std::string("MZ stand-in player"));
    EXPECT_TRUE(document::WriteCardBlock(card, file));
    std::ofstream(CardPath(), std::ios::binary) << file.Data();
  }
  ~CardRenderTest() override { fs::remove_all(folder_); }

  std::string CardPath() const { return folder_ + "/card.exe"; }

  // Renders at the given time in milliseconds. It returns a value and so cannot use a fatal
  // assertion; a failed render is reported with its error and the test goes on.
  gfx::Bitmap Render(uint32_t at, HoveredLabel hover = HoveredLabel::None, bool fullScreen = false) {
    const RenderOptions options{CardPath(), at, hover, fullScreen};
    gfx::Bitmap image;
    std::string error;
    EXPECT_TRUE(RenderCard(options, image, error)) << error;
    return image;
  }

  std::string folder_;
};

TEST_F(CardRenderTest, SpritesStandWhereTheyAreAtTheGivenTime) {
  // The frame is the number of whole 100 ms steps modulo 3: 99 ms is still frame 0, 250 ms is
  // frame 2, and 350 ms makes three steps and is back at frame 0.
  for (auto [at, frame] : {std::pair{0u, 0}, {99u, 0}, {150u, 1}, {250u, 2}, {350u, 0}}) {
    const gfx::Bitmap image = Render(at);
    ASSERT_EQ(image.Width(), 430);
    ASSERT_EQ(image.Height(), 481);
    // The point is the inset of 50, the sprite's 20 and 5 more, inside its 10 by 10 box. The
    // second point, at 40, is past the box and shows the white card.
    EXPECT_EQ(image.At(50 + 25, 50 + 25), kFrames[frame]) << at << " ms";
    EXPECT_EQ(image.At(50 + 40, 50 + 40), 0xFFFFFFu);
  }
}

TEST_F(CardRenderTest, HoveredMenuLabelIsABlockOfTheLinkColour) {
  const gfx::Bitmap plain = Render(0);
  const gfx::Bitmap hovered = Render(0, HoveredLabel::Menu);
  // The menu label sits in the bottom right corner of the picture, which ends at (379, 379).
  EXPECT_EQ(plain.At(376, 377), 0xFFFFFFu);
  EXPECT_EQ(hovered.At(376, 377), 0x000000u);
}

TEST_F(CardRenderTest, FullScreenIsTheCardCentredOnABlackScreen) {
  // The default screen is 1024 by 768. The card's left edge is (1024 - 430) / 2 = 297, and its top
  // is 143.5 rounded down.
  const gfx::Bitmap screen = Render(0, HoveredLabel::None, true);
  ASSERT_EQ(screen.Width(), 1024);
  ASSERT_EQ(screen.Height(), 768);
  EXPECT_EQ(screen.At(10, 10), 0x000000u);
  // 430 × 481 centred: (297, 143).
  EXPECT_EQ(screen.At(297 + 50 + 25, 143 + 50 + 25), kFrames[0]);
}

TEST_F(CardRenderTest, CommandWritesAPngAndRefusesWhatIsNoCard) {
  std::ostringstream out, err;
  const std::string png = folder_ + "/card.png";
  EXPECT_EQ(RunRender({CardPath(), "-o", png, "--at", "150", "--hover", "web"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), png + ": 430 x 481\n");
  std::ifstream written(png, std::ios::binary);
  std::string head(8, '\0');
  written.read(head.data(), 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1A\n");

  // A player with no card block behind it must be refused as an unknown format, not drawn as an
  // empty card.
  std::ofstream(folder_ + "/bare.exe", std::ios::binary) << "MZ stand-in player";
  std::ostringstream out2, err2;
  EXPECT_NE(RunRender({folder_ + "/bare.exe", "-o", png}, out2, err2), 0);
  EXPECT_NE(err2.str().find("Unknown format"), std::string::npos) << err2.str();

  // A missing output, a negative time and a label that does not exist are mistakes in the
  // arguments, so each is answered with the usage text.
  for (const Arguments& wrong : {Arguments{CardPath()}, Arguments{CardPath(), "-o", png, "--at", "-1"},
                                 Arguments{CardPath(), "-o", png, "--hover", "picture"}}) {
    std::ostringstream ignored, problem;
    EXPECT_NE(RunRender(wrong, ignored, problem), 0);
    EXPECT_NE(problem.str().find("usage"), std::string::npos);
  }
}

}  // namespace
}  // namespace tools
