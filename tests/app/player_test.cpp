// The player's run: the "/F:" option, the start sequence and the end after a card that does
// not load.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/lumetta.h"
#include "app/player.h"
#include "document/zip_handler.h"
#include "platform/shared_instances.h"
#include "tests/app/card_files.h"

namespace app {
namespace {

using card_testing::CardFile;
using card_testing::PlayerBytes;
using card_testing::ProgramEnded;

// Checks the player's full-screen option and its whole run. The option parser is tested directly
// from a table; the other tests install a card file, set any arguments and then call RunPlayer.
// That call blocks in the message loop, so Run posts a callback beforehand which records the state
// from inside the loop and closes the window. A card that fails to load never gets that far and
// ends with a ProgramEnded exception instead.
struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  // An empty value means that no option was given, which is not the same as false: the card's
  // stored mode then applies.
  std::optional<bool> fullScreen;
};

class FullScreenOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(FullScreenOptionTest, FirstOptionDecidesByItsFourthCharacter) {
  EXPECT_EQ(FullScreenOption(GetParam().arguments), GetParam().fullScreen);
}

// In "/F:10" the character at index 3 is '1', so the result is true; "/F:yes" has 'y' there and
// gives false. In "x", "/F:0", "/F:1" the first argument is skipped, the second decides and the
// third is not consulted.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FullScreenOptionTest,
    ::testing::Values(OptionCase{"None", {}, std::nullopt},
                      OptionCase{"Others", {"-f", "/G:1", "F:1"}, std::nullopt},
                      OptionCase{"One", {"/F:1"}, true},
                      OptionCase{"LowerCase", {"/f:1"}, true},
                      OptionCase{"OnlyTheFourthCharacterCounts", {"/F:10"}, true},
                      OptionCase{"Bare", {"/F:"}, false},
                      OptionCase{"Zero", {"/F:0"}, false},
                      OptionCase{"Yes", {"/F:yes"}, false},
                      OptionCase{"OnlyTheFirstCounts", {"x", "/F:0", "/F:1"}, false},
                      OptionCase{"FirstTurnsItOn", {"/f:1", "/F:0"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What the screen showed once the player was running, seen from inside its message loop.
struct RunningState {
  bool cardVisible = false;
  // Stays false when no window matches the backdrop test in Run, so a missing backdrop and a
  // hidden one look the same.
  bool backdropVisible = false;
  bool soundPlaying = false;
  size_t messages = 0;
};

class PlayerRunTest : public card_testing::CardDesktopTest {
 protected:
  void InstallCard(bool fullScreen, uint8_t soundType, const document::Bytes& sound) {
    document::CardDocument source;
    source.ResetCard();
    source.SetFullScreen(fullScreen);
    source.SetpSoundType(soundType);
    // The sound is packed even when empty; the mode tests pass sound type 0 with no bytes.
    source.SetpSound(document::PackPayload(sound));
    InstallPlayer(CardFile(source));
  }

  // Runs the player; once its window is up and the message loop turns, the state is taken and
  // the window closed.
  RunningState Run() {
    RunningState state;
    // A named std::function, because the callback has to post itself again. It and the state are
    // captured by reference, which holds because both outlive the RunPlayer call below.
    std::function<void()> watch = [&] {
      platform::headless::HeadlessWindow* card = desktop.MainWindow();
      if (!card || !card->Visible()) {
        // The main window may not exist or be visible yet, so try again on the next turn of the
        // loop.
        desktop.Post(watch);
        return;
      }
      // One more turn, so that the start sequence has finished.
      desktop.Post([&, card] {
        // The window pointer is captured by value, since the outer callback's local variable is
        // gone by the time this runs.
        state.cardVisible = card->Visible();
        for (platform::headless::HeadlessWindow* window : desktop.Windows()) {
          // The backdrop is recognised by its properties: neither the card's window nor a main
          // window, with a background value of 0.
          if (window != card && !window->Style().mainWindow && window->Style().background == 0) {
            state.backdropVisible = window->Visible();
          }
        }
        const auto devices = desktop.HeadlessMedia().OpenDevices();
        state.soundPlaying = devices.size() == 1 && devices[0].mode == platform::mci::kModePlay;
        state.messages = desktop.HeadlessDialogServices().Messages().size();
        // Closing the card ends the message loop; without it RunPlayer would not return.
        card->SimulateClose();
      });
    };
    // Posted before RunPlayer, which gives control back only once the loop has ended.
    desktop.Post(watch);
    EXPECT_EQ(RunPlayer(desktop), kExitStatus);
    return state;
  }
};

struct ModeCase {
  const char* name;
  bool stored;
  std::vector<std::string> arguments;
  bool fullScreen;
};

class PlayerModeTest : public PlayerRunTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PlayerModeTest, CardShowsInTheModeTheOptionOrTheCardSays) {
  const ModeCase& c = GetParam();
  InstallCard(c.stored, 0, {});
  desktop.SetCommandLineArguments(c.arguments);
  const RunningState state = Run();
  EXPECT_TRUE(state.cardVisible);
  // The backdrop stands for full-screen mode. For example, OptionTurnsItOff stores true but passes
  // "/f:0", so no backdrop may be visible.
  EXPECT_EQ(state.backdropVisible, c.fullScreen);
  EXPECT_EQ(state.messages, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerModeTest,
                         ::testing::Values(ModeCase{"StoredWindowed", false, {}, false},
                                           ModeCase{"StoredFullScreen", true, {}, true},
                                           ModeCase{"OptionTurnsItOn", false, {"/F:1"}, true},
                                           ModeCase{"OptionTurnsItOff", true, {"/f:0"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerRunTest, SoundStartsWithTheCard) {
  // The length is given because the header contains zero bytes, at which a plain C string would
  // end: four groups of 4 bytes make 16.
  InstallCard(false, 2, document::Bytes("RIFF\x24\0\0\0WAVEfmt ", 16));
  const RunningState state = Run();
  EXPECT_TRUE(state.soundPlaying);
  EXPECT_EQ(state.messages, 0u);
}

TEST_F(PlayerRunTest, SoundThatCannotStartIsReportedAfterTheCardIsShownAndTheCardStays) {
  InstallCard(false, 2, "not a wave");
  const RunningState state = Run();
  // A failed sound is not fatal: the card is still up when the state is taken, with exactly one
  // message already shown.
  EXPECT_TRUE(state.cardVisible);
  ASSERT_EQ(state.messages, 1u);
  EXPECT_EQ(desktop.HeadlessDialogServices().Messages()[0].text, "Task failed");
}

TEST_F(PlayerRunTest, BarePlayerSaysUnknownFormatAndEndsWithoutAWindow) {
  // Only the program part is written, with no card block. Run is not used, because the player ends
  // before its message loop could call the callback.
  InstallPlayer(PlayerBytes());
  try {
    RunPlayer(desktop);
    FAIL() << "the player ran";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, kLoadFailedStatus);
  }
  // EndProgram records this just before it throws, so it describes the screen at the moment the
  // program ended.
  EXPECT_FALSE(desktop.anyWindowVisibleAtEnd);
  const auto& messages = desktop.HeadlessDialogServices().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Unknown format");
  // The application window owns the box: the card window is hidden.
  EXPECT_EQ(messages[0].owner, nullptr);
  // The exception cut RunPlayer short, so the test clears the shared platform itself before the
  // fixture's desktop is destroyed.
  platform::SetSharedPlatform(nullptr);
}

}  // namespace
}  // namespace app
