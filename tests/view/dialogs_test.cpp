/*
 * Runs the Save As dialog and the error boxes on a headless desktop, which records what they ask
 * for instead of showing it. A test that cares about the user's answer scripts it with
 * ScriptSaveAs before the call, then reads the recorded requests or messages. File name and filter
 * index go in and come back through the same variables, so both directions are checked. Ending on
 * lack of memory would stop the test process too, so that case runs as a death test and passes its
 * message out through stderr.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "tests/i18n/language_fixtures.h"
#include "tests/platform/shared_desktop.h"
#include "view/error_box.h"
#include "view/save_as_dialog.h"

namespace view {
namespace {

using namespace platform;
using namespace platform::headless;

using i18n::testing::InstallLanguageFile;

class SaveAsDialogTest : public ::testing::Test {
 protected:
  SaveAsDialogTest() { MakeCardWindow(); }

  void MakeCardWindow() {
    WindowStyle style;
    style.mainWindow = true;
    // Made from the desktop, so this runs in the constructor's body, when the members already
    // exist.
    cardWindow = shared.desktop.MakeWindow(style);
  }

  // The card copy's request: the program's own name in the target folder.
  bool AskForCopy(std::string& fileName, int& filterIndex) {
    return SaveAsDialog(shared.desktop, cardWindow.get(), "EXE", "Vellumios (*.exe)|*.exe",
                        folder(), fileName, filterIndex);
  }
  std::string folder() { return MakerFolder(shared.desktop, "Vellumios\\"); }
  HeadlessDialogs& dialogs() { return shared.desktop.HeadlessDialogServices(); }

  // Declared before the window, so that the window is destroyed first, while its desktop still
  // exists.
  SharedDesktop<> shared;
  std::unique_ptr<Window> cardWindow;
};

TEST_F(SaveAsDialogTest, OffersTheProgramsNameWithoutExtensionInTheTargetFolder) {
  std::string fileName = folder() + "Birthday.exe";
  int filterIndex = 1;
  // An empty script confirms the dialog with the name and filter it was offered.
  dialogs().ScriptSaveAs({});
  ASSERT_TRUE(AskForCopy(fileName, filterIndex));

  ASSERT_EQ(dialogs().SaveAsRequests().size(), 1u);
  const SaveFileRequest& request = dialogs().SaveAsRequests()[0];
  EXPECT_EQ(request.owner, cardWindow.get());
  EXPECT_EQ(request.title, "Save As");
  EXPECT_EQ(request.fileName, "Birthday");
  EXPECT_EQ(request.initialFolder, folder());
  EXPECT_EQ(request.filter, "Vellumios (*.exe)|*.exe");
  EXPECT_EQ(request.defaultExtension, "EXE");
  EXPECT_EQ(request.filterIndex, 1);
  // The extension is taken off for the dialog and put back from the default, so ".exe" returns as
  // ".EXE".
  EXPECT_EQ(fileName, folder() + "Birthday.EXE");
  EXPECT_EQ(filterIndex, 1);
}

TEST_F(SaveAsDialogTest, ATypedNameWithoutExtensionGetsTheDefaultOne) {
  std::string fileName = folder() + "Birthday.exe";
  int filterIndex = 1;
  // The typed name replaces the offered one but stays in the folder; the chosen filter comes back
  // through filterIndex.
  dialogs().ScriptSaveAs({.typedName = "Party", .filterIndex = 2});
  ASSERT_TRUE(AskForCopy(fileName, filterIndex));
  EXPECT_EQ(fileName, folder() + "Party.EXE");
  EXPECT_EQ(filterIndex, 2);
}

// A name with a dot before its extension keeps the extension, or the copy would lose it.
TEST_F(SaveAsDialogTest, TheCopysNameAlwaysEndsInTheDefaultExtension) {
  // Left is the program's own name, right the copy's. With one dot the stem gets the default
  // extension as passed, "EXE"; a stem that still has a dot, such as "card.v2", gets it in lower
  // case, even where the original was ".EXE".
  const std::pair<std::string, std::string> cases[] = {
      {"Photo.jpg.exe", "Photo.jpg.exe"},
      {"card.v2.exe", "card.v2.exe"},
      {"card.v2.EXE", "card.v2.exe"},
      {"Birthday.exe", "Birthday.EXE"},
      {"Birthday", "Birthday.EXE"},
  };
  for (const auto& [own, copy] : cases) {
    std::string fileName = folder() + own;
    int filterIndex = 1;
    dialogs().ScriptSaveAs({});
    ASSERT_TRUE(AskForCopy(fileName, filterIndex)) << own;
    EXPECT_EQ(fileName, folder() + copy) << own;
  }
}

TEST_F(SaveAsDialogTest, CancelLeavesNameAndFilterAsTheyWere) {
  std::string fileName = folder() + "Birthday.exe";
  int filterIndex = 3;
  // The script holds a name and a filter although it cancels, so a dialog that copied them back
  // regardless would fail here.
  dialogs().ScriptSaveAs({.confirm = false, .typedName = "Party", .filterIndex = 2});
  EXPECT_FALSE(AskForCopy(fileName, filterIndex));
  EXPECT_EQ(fileName, folder() + "Birthday.exe");
  EXPECT_EQ(filterIndex, 3);
}

TEST_F(SaveAsDialogTest, WithoutAnInitialFolderTheNamesOwnFolderIsUsed) {
  // Split at the last backslash into folder and name; only the last extension goes, so "New
  // Year.card" keeps its dot.
  std::string fileName = "C:\\Cards\\New Year.card.exe";
  // 65537, one more than 16 bits can hold: the low 16 bits are 1.
  int filterIndex = 0x10001;
  SaveAsDialog(shared.desktop, nullptr, "", "All|*.*", "", fileName, filterIndex);
  const SaveFileRequest& request = dialogs().SaveAsRequests().at(0);
  EXPECT_EQ(request.initialFolder, "C:\\Cards\\");
  EXPECT_EQ(request.fileName, "New Year.card");
  EXPECT_EQ(request.filterIndex, 1) << "the dialog keeps 16 bits of the index";
}

TEST(SaveAsDialogTitleTest, TheTitleIsTranslated) {
  SharedDesktop<> shared;
  InstallLanguageFile(shared.desktop, {{"Save As", "Speichern unter"}});
  std::string fileName = "Birthday.exe";
  int filterIndex = 1;
  SaveAsDialog(shared.desktop, nullptr, "EXE", "x|*.exe", "C:\\", fileName, filterIndex);
  EXPECT_EQ(shared.desktop.HeadlessDialogServices().SaveAsRequests().at(0).title, "Speichern unter");
}

class ErrorBoxTest : public ::testing::Test {
 protected:
  const std::vector<MessageRecord>& messages() {
    return shared.desktop.HeadlessDialogServices().Messages();
  }

  SharedDesktop<> shared;
};

TEST_F(ErrorBoxTest, ShowsTheMessageUnderTheCaptionErrorWithTheErrorIcon) {
  ShowErrorBox(shared.desktop, "Unknown format");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].caption, "Error");
  EXPECT_EQ(messages()[0].text, "Unknown format");
  EXPECT_EQ(messages()[0].icon, MessageIcon::Error);
}

TEST_F(ErrorBoxTest, CaptionAndEachLineOfTheTextAreTranslated) {
  InstallLanguageFile(shared.desktop, {{"Error", "Fehler"},
                                       {"A program exists with that name", "Ein Programm heißt so"},
                                       {"Use another", "Bitte einen anderen Namen"}});
  // A lone \r separates the lines. Each is looked up by itself, as the table has no entry for the
  // whole text, and they are joined again with \r\n.
  ShowErrorBox(shared.desktop, "A program exists with that name\rUse another");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].caption, "Fehler");
  EXPECT_EQ(messages()[0].text, "Ein Programm heißt so\r\nBitte einen anderen Namen");
}

// Tells what the program showed before it ended, since the test cannot look afterwards.
class EndingDesktop : public HeadlessPlatform {
 public:
  // std::exit does not unwind the stack, so the desktop is never destroyed and its messages must
  // be printed before the call.
  [[noreturn]] void EndProgram(int exitCode) override {
    for (const MessageRecord& message : HeadlessDialogServices().Messages()) {
      std::fprintf(stderr, "[%s: %s]", message.caption.c_str(), message.text.c_str());
    }
    std::exit(exitCode);
  }
};

TEST(FatalOutOfMemoryTest, ShowsOutOfMemoryAndEndsTheProgram) {
  // The desktop is made inside the statement, so it lives only in the child process. The last
  // argument is a regular expression matched against stderr, hence the escaped brackets.
  EXPECT_EXIT(
      {
        SharedDesktop<EndingDesktop> shared;
        FatalOutOfMemory(shared.desktop);
      },
      ::testing::ExitedWithCode(kFatalExitCode), "\\[Error: Out of memory\\]");
}

}  // namespace
}  // namespace view
