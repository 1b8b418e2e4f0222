// The popup menu's items and states, and what each command asks of the card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/view/card_stage.h"

namespace view {
namespace {

using platform::headless::MenuItemState;
using stage::CardStage;

// The defaulted comparison lets one EXPECT_EQ check the enabled and the checked flag of an item
// together.
struct ItemState {
  bool enabled;
  bool checked;
  friend bool operator==(const ItemState&, const ItemState&) = default;
};

// The four flags on the first line set up the card. The four states on the second are what the
// menu must then show.
struct MenuCase {
  const char* name;
  bool hasSound, playing, fullScreen, link;
  ItemState play, stop, fullScreenItem, windowise;
};

class CardMenuStateTest : public ::testing::TestWithParam<MenuCase> {};

// Finds an item by its command id, so the checks do not depend on its place in the menu. A missing
// id has to be recorded as a failure here: the empty state returned for it equals kGrey, and a
// test that expects a grey item would otherwise pass.
ItemState StateOf(const std::vector<MenuItemState>& items, CardCommandId id) {
  for (const MenuItemState& item : items) {
    if (item.id == static_cast<int>(id)) return {item.enabled, item.checked};
  }
  ADD_FAILURE() << "no item " << static_cast<int>(id);
  return {};
}

// No choice is scripted, so this only opens the menu and reads the item states that the headless
// desktop recorded for that opening.
TEST_P(CardMenuStateTest, ItemsFollowSoundAndMode) {
  const MenuCase& c = GetParam();
  CardStage stage;
  // The recording actions hand these two flags out through HasSound and IsPlaying.
  stage.actions.hasSound = c.hasSound;
  stage.actions.playing = c.playing;
  stage.card.SetFullScreen(c.fullScreen);
  // No expected state differs because of the link: for each sound state one case has a link and
  // the other has none, and Play and Stop are the same in both.
  if (c.link) stage.card.SetpLink("https://example.com/");
  stage.view.ShowCardMenu();

  // Must be an ASSERT, because the next line indexes the first opening.
  ASSERT_EQ(stage.desktop.MenuShows().size(), 1u);
  const std::vector<MenuItemState>& items = stage.desktop.MenuShows()[0].items;
  EXPECT_EQ(StateOf(items, CardCommandId::Play), c.play);
  EXPECT_EQ(StateOf(items, CardCommandId::Stop), c.stop);
  EXPECT_EQ(StateOf(items, CardCommandId::FullScreen), c.fullScreenItem);
  EXPECT_EQ(StateOf(items, CardCommandId::Windowise), c.windowise);
  // These four commands stay enabled and unchecked whatever the sound and the mode are.
  for (CardCommandId always : {CardCommandId::About, CardCommandId::SendToDesktop,
                               CardCommandId::SendToStartButton, CardCommandId::Exit}) {
    EXPECT_EQ(StateOf(items, always), (ItemState{true, false}));
  }
}

// kGreyChecked marks the mode the card is already in: its item carries the check mark and cannot
// be chosen again.
constexpr ItemState kOn{true, false}, kGrey{false, false}, kOnChecked{true, true},
    kGreyChecked{false, true};

// Three sound states, each in a window and in full screen. Without sound both Play and Stop are
// grey; with sound exactly one of them is enabled, Stop while playing and Play otherwise. Of the
// two mode items the current one is grey and checked and the other is on.
INSTANTIATE_TEST_SUITE_P(
    Modes, CardMenuStateTest,
    ::testing::Values(
        MenuCase{"NoSoundWindowed", false, false, false, false, kGrey, kGrey, kOn, kGreyChecked},
        MenuCase{"NoSoundFullScreenWithLink", false, false, true, true, kGrey, kGrey, kGreyChecked, kOn},
        MenuCase{"StoppedWindowedWithLink", true, false, false, true, kOn, kGrey, kOn, kGreyChecked},
        MenuCase{"StoppedFullScreen", true, false, true, false, kOn, kGrey, kGreyChecked, kOn},
        MenuCase{"PlayingWindowed", true, true, false, false, kGrey, kOn, kOn, kGreyChecked},
        MenuCase{"PlayingFullScreenWithLink", true, true, true, true, kGrey, kOn, kGreyChecked, kOn}),
    [](const auto& info) { return std::string(info.param.name); });

// Separators are recorded as items with the caption "-", so this one comparison fixes the grouping
// as well as the order.
TEST(CardMenuTest, ItemsAndSeparatorsInOrder) {
  CardStage stage;
  stage.view.ShowCardMenu();
  std::vector<std::string> captions;
  for (const MenuItemState& item : stage.desktop.MenuShows().at(0).items) captions.push_back(item.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Play", "Stop", "-", "Full Screen", "Windowise", "-", "About...",
                                                "Send To Desktop...", "Send To Start Button...", "-", "Exit"}));
}

// The calls are the names that RecordingActions notes down, in the order in which they must
// arrive.
struct CommandCase {
  const char* name;
  CardCommandId command;
  std::vector<std::string> calls;
};

class CardCommandTest : public ::testing::TestWithParam<CommandCase> {};

// The choice is scripted before the menu opens, and the MenuLabel command then opens it, so each
// case runs the whole way from the label through the menu to the action.
TEST_P(CardCommandTest, ChosenItemRunsItsCommandUnderTheHourglass) {
  const CommandCase& c = GetParam();
  CardStage stage;
  // Without sound the Play item would be grey and its scripted choice would have no effect.
  stage.actions.hasSound = true;
  // Makes StartSound return false, which is what leads from "StartSound" to "ShowError" in the
  // Play case. The other cases do not start the sound.
  stage.actions.startSucceeds = false;
  stage.desktop.ScriptMenuChoice(static_cast<int>(c.command));
  stage.view.CardCommand(CardCommandId::MenuLabel);
  EXPECT_EQ(stage.actions.calls, c.calls);
  // One cursor is recorded with each call, so the check on the calls above also ensures that this
  // loop has something to look at.
  for (platform::ScreenCursor cursor : stage.actions.cursors) EXPECT_EQ(cursor, platform::ScreenCursor::Wait);
  EXPECT_EQ(stage.desktop.CurrentScreenCursor(), platform::ScreenCursor::Default);
}

INSTANTIATE_TEST_SUITE_P(
    Items, CardCommandTest,
    ::testing::Values(CommandCase{"PlayThatFailsShowsTheError", CardCommandId::Play, {"StartSound", "ShowError"}},
                      CommandCase{"About", CardCommandId::About, {"ShowAbout"}},
                      CommandCase{"Exit", CardCommandId::Exit, {"Exit"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Stop is enabled only while the sound plays, hence both flags; with either one down the choice
// would fall on a grey item.
TEST(CardMenuTest, StopIsChosenWhilePlaying) {
  CardStage stage;
  stage.actions.hasSound = true;
  stage.actions.playing = true;
  stage.desktop.ScriptMenuChoice(static_cast<int>(CardCommandId::Stop));
  stage.view.ShowCardMenu();
  EXPECT_EQ(stage.actions.calls, std::vector<std::string>{"StopSound"});
}

// Starts in a window because a blank card is in full screen, where the Full Screen item is grey.
// The card must also be shown, since the backdrop stays hidden as long as the card is.
TEST(CardMenuTest, FullScreenAndWindowiseSwitchTheMode) {
  CardStage stage;
  stage.card.SetFullScreen(false);
  stage.view.ShowCardWindow(true);
  stage.desktop.ScriptMenuChoice(static_cast<int>(CardCommandId::FullScreen));
  stage.view.ShowCardMenu();
  EXPECT_TRUE(stage.card.FullScreen());
  EXPECT_TRUE(stage.Backdrop().Visible());

  stage.desktop.ScriptMenuChoice(static_cast<int>(CardCommandId::Windowise));
  stage.view.ShowCardMenu();
  EXPECT_FALSE(stage.card.FullScreen());
  EXPECT_FALSE(stage.Backdrop().Visible());
  // The next opening shows the windowed state.
  stage.view.ShowCardMenu();
  // The last of three openings; the first two were recorded before their command had changed the
  // mode.
  const std::vector<MenuItemState>& items = stage.desktop.MenuShows().back().items;
  EXPECT_EQ(StateOf(items, CardCommandId::FullScreen), kOn);
}

// The stage has no sound by default, so Play is grey and the scripted choice must reach no action.
TEST(CardMenuTest, GreyedItemCannotBeChosen) {
  CardStage stage;
  stage.desktop.ScriptMenuChoice(static_cast<int>(CardCommandId::Play));
  stage.view.ShowCardMenu();
  EXPECT_TRUE(stage.actions.calls.empty());
}

struct LinkCase {
  const char* name;
  const char* link;
  const char* handedOver;  // nullptr: nothing goes to the shell
};

class WebLabelTest : public ::testing::TestWithParam<LinkCase> {};

// Runs the label's command directly, without a click, and looks at what the shell services were
// given. The address must arrive whole as the target, with no parameters split off.
TEST_P(WebLabelTest, OnlyWebAndMailAddressesGoToTheShell) {
  const LinkCase& c = GetParam();
  CardStage stage;
  stage.card.SetpLink(c.link);
  stage.view.CardCommand(CardCommandId::WebLabel);
  const auto& handOffs = stage.desktop.HeadlessShellServices().HandOffs();
  if (!c.handedOver) {
    EXPECT_TRUE(handOffs.empty());
    return;
  }
  ASSERT_EQ(handOffs.size(), 1u);
  EXPECT_EQ(handOffs[0].target, c.handedOver);
  EXPECT_EQ(handOffs[0].parameters, "");
}

INSTANTIATE_TEST_SUITE_P(
    Links, WebLabelTest,
    ::testing::Values(LinkCase{"Https", "https://example.com/card", "https://example.com/card"},
                      LinkCase{"Mail", "mailto:friend@example.com", "mailto:friend@example.com"},
                      LinkCase{"BareHost", "www.example.com", "http://www.example.com"},
                      LinkCase{"Empty", "", nullptr},
                      LinkCase{"LocalProgram", "C:\\Windows\\System32\\calc.exe", nullptr},
                      LinkCase{"Share", "\\\\server\\share\\run.exe", nullptr},
                      LinkCase{"FileScheme", "file:///C:/Windows/notepad.exe", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace view
