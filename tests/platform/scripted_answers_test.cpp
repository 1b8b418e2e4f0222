#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace platform::headless {
namespace {

class ScriptedAnswersTest : public ::testing::Test {
 protected:
  HeadlessPlatform desktop;
  // owner and menu are created from desktop, so they are declared after it and destroyed before
  // it.
  std::unique_ptr<Window> owner = desktop.MakeWindow({});
  std::unique_ptr<PopupMenu> menu = desktop.MakePopupMenu(*owner);

  void SetUp() override {
    menu->AddItem(1, "Play");
    menu->AddItem(2, "Stop");
    menu->AddSeparator();
    menu->AddItem(4, "Exit");
  }
};

TEST_F(ScriptedAnswersTest, MenuRecordsItsItemsAndPositionAndAnswersTheScriptedChoice) {
  menu->SetEnabled(2, false);
  menu->SetChecked(1, true);
  desktop.ScriptMenuChoice(4);
  EXPECT_EQ(menu->Show(120, 80), std::optional<int>(4));

  ASSERT_EQ(desktop.MenuShows().size(), 1u);
  const MenuShowRecord& shown = desktop.MenuShows()[0];
  EXPECT_EQ(shown.position, (Point{120, 80}));
  // After the id and caption come enabled, checked and separator. A separator is recorded as an
  // item too, with id 0 and caption "-", so it takes up an index.
  const std::vector<MenuItemState> expected = {
      {1, "Play", true, true, false},
      {2, "Stop", false, false, false},
      {0, "-", true, false, true},
      {4, "Exit", true, false, false},
  };
  EXPECT_EQ(shown.items, expected);
}

// The record holds a copy of the item states, not a view of the live menu: greying item 1 after
// the first Show changes only the second record.
TEST_F(ScriptedAnswersTest, MenuStatesAreThoseOfTheMomentItWasShown) {
  desktop.ScriptMenuChoice(std::nullopt);
  menu->Show(0, 0);
  menu->SetEnabled(1, false);
  menu->Show(0, 0);
  ASSERT_EQ(desktop.MenuShows().size(), 2u);
  EXPECT_TRUE(desktop.MenuShows()[0].items[0].enabled);
  EXPECT_FALSE(desktop.MenuShows()[1].items[0].enabled);
}

TEST_F(ScriptedAnswersTest, MenuIsDismissedWithoutAChoiceOrForAGreyedOrUnknownItem) {
  menu->SetEnabled(2, false);
  // A scripted choice is checked as a real click would be: item 2 is greyed and 77 does not exist,
  // so both give no choice. Each Show is recorded all the same, which makes four.
  desktop.ScriptMenuChoice(2);
  desktop.ScriptMenuChoice(77);
  desktop.ScriptMenuChoice(std::nullopt);
  EXPECT_EQ(menu->Show(0, 0), std::nullopt);
  EXPECT_EQ(menu->Show(0, 0), std::nullopt);
  EXPECT_EQ(menu->Show(0, 0), std::nullopt);
  EXPECT_EQ(menu->Show(0, 0), std::nullopt);  // nothing scripted
  EXPECT_EQ(desktop.MenuShows().size(), 4u);
}

WindowStyle DialogStyle() {
  WindowStyle style;
  style.kind = WindowKind::Dialog;
  return style;
}

// Leaving filterIndex unset keeps the dialog's own filter, which the cases below expect to be
// reported as 1.
SaveAsScript Typed(std::string name, std::optional<int> filterIndex = std::nullopt) {
  SaveAsScript script;
  script.typedName = std::move(name);
  script.filterIndex = filterIndex;
  return script;
}

SaveFileRequest CardCopyRequest() {
  SaveFileRequest request;
  request.title = "Save As";
  request.defaultExtension = "EXE";
  request.filter = "Vellumios (*.exe)|*.exe";
  // The trailing backslash after forward slashes is deliberate input: the expected paths show that
  // the name is appended without a further separator.
  request.initialFolder = "/home/viewer/Desktop\\";
  request.fileName = "Birthday";
  return request;
}

// Both ways of cancelling return false and leave the answer untouched, yet both requests are
// recorded.
TEST_F(ScriptedAnswersTest, SaveAsIsCancelledUnlessScripted) {
  SaveFileAnswer answer;
  answer.path = "untouched";
  EXPECT_FALSE(desktop.Dialogs().AskSaveFileName(CardCopyRequest(), answer));
  SaveAsScript cancel;
  cancel.confirm = false;
  desktop.HeadlessDialogServices().ScriptSaveAs(cancel);
  EXPECT_FALSE(desktop.Dialogs().AskSaveFileName(CardCopyRequest(), answer));
  EXPECT_EQ(answer.path, "untouched");
  ASSERT_EQ(desktop.HeadlessDialogServices().SaveAsRequests().size(), 2u);
  EXPECT_EQ(desktop.HeadlessDialogServices().SaveAsRequests()[0].filter, "Vellumios (*.exe)|*.exe");
}

struct SaveAsCase {
  const char* name;
  SaveAsScript script;
  std::string expectedPath;
  int expectedFilterIndex;
};

class SaveAsTest : public ScriptedAnswersTest, public ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsTest, ChosenPath) {
  SaveFileAnswer answer;
  desktop.HeadlessDialogServices().ScriptSaveAs(GetParam().script);
  ASSERT_TRUE(desktop.Dialogs().AskSaveFileName(CardCopyRequest(), answer));
  EXPECT_EQ(answer.path, GetParam().expectedPath);
  EXPECT_EQ(answer.filterIndex, GetParam().expectedFilterIndex);
}

// The extension is added only when the last path component has none: "Party" becomes "Party.EXE"
// and "Party.exe" keeps its own. In "/tmp/a.b/Party" the dot belongs to the folder, so ".EXE" is
// still added. An empty script accepts the proposed name "Birthday".
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAsTest,
    ::testing::Values(
        SaveAsCase{"ProposedNameGetsTheDefaultExtension", {}, "/home/viewer/Desktop\\Birthday.EXE", 1},
        SaveAsCase{"TypedNameWithExtensionIsKept", Typed("Party.exe"), "/home/viewer/Desktop\\Party.exe", 1},
        SaveAsCase{"TypedFullPathIgnoresTheFolder", Typed("C:\\Cards\\Party"), "C:\\Cards\\Party.EXE", 1},
        SaveAsCase{"DotInFolderIsNoExtension", Typed("/tmp/a.b/Party"), "/tmp/a.b/Party.EXE", 1},
        SaveAsCase{"ChangedFilter", Typed("Party", 2), "/home/viewer/Desktop\\Party.EXE", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedAnswersTest, MessageBoxesAreRecorded) {
  desktop.Dialogs().ShowMessage(owner.get(), "Error", "Unknown format", MessageIcon::Error);
  ASSERT_EQ(desktop.HeadlessDialogServices().Messages().size(), 1u);
  const MessageRecord& box = desktop.HeadlessDialogServices().Messages()[0];
  // The owner is compared by address, so the record refers to the window passed in.
  EXPECT_EQ(box.owner, owner.get());
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.text, "Unknown format");
  EXPECT_EQ(box.icon, MessageIcon::Error);
}

TEST_F(ScriptedAnswersTest, ModalWindowRunsItsScriptAndEndsWithTheResultGiven) {
  auto about = desktop.MakeWindow(DialogStyle());
  int activations = 0;
  about->Handlers().activate = [&] { ++activations; };
  about->Handlers().keyDown = [&](int key) {
    if (key == kKeyEscape) about->EndModal(kModalCancel);
  };
  // The script has to be queued before RunModal, which shows the window, runs the script and
  // returns the value given to EndModal. 'A' does nothing in the handler, so it is Escape that
  // ends the window.
  desktop.ScriptModal([](HeadlessWindow& window) {
    EXPECT_TRUE(window.Visible());
    EXPECT_TRUE(window.Modal());
    window.SimulateKeyDown('A');
    window.SimulateKeyDown(kKeyEscape);
  });
  EXPECT_EQ(about->RunModal(), kModalCancel);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(about->Visible());
}

TEST_F(ScriptedAnswersTest, UnscriptedModalWindowIsClosedByItsCloseBox) {
  auto about = desktop.MakeWindow(DialogStyle());
  bool closed = false;
  about->Handlers().close = [&] { closed = true; };
  // With no script the close handler runs and the result is kModalCancel, so a forgotten script
  // cannot hang a test. Closing a modal window does not ask the program to quit.
  EXPECT_EQ(about->RunModal(), kModalCancel);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(desktop.QuitRequested());
}

TEST_F(ScriptedAnswersTest, ModalLoopServesPostedTasks) {
  auto about = desktop.MakeWindow(DialogStyle());
  // The script only posts a task and returns with the window still open. The result 7 can arrive
  // only if the modal loop goes on to run posted tasks.
  desktop.ScriptModal([&](HeadlessWindow&) { desktop.Post([&] { about->EndModal(7); }); });
  EXPECT_EQ(about->RunModal(), 7);
}

}  // namespace
}  // namespace platform::headless
