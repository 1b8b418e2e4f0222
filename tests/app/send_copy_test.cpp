// "Send To Desktop..." and "Send To Start Button...": copies of the running card written
// where the viewer says, and only over files that are cards themselves.
#include <gtest/gtest.h>

#include <string>

#include "app/lumetta.h"
#include "document/card_block.h"
#include "platform/card_files.h"
#include "platform/folders.h"
#include "tests/app/card_files.h"
#include "tests/document/card_fixtures.h"

namespace app {
namespace {

using card_testing::CardFile;
using card_testing::PlayerBytes;
using card_testing::ReadFile;
using card_testing::WriteFile;
using view::CardCommandId;

// Sends copies of a running card through the menu and the Save As dialog, then reads the results
// back from disk. The constructor installs a card as the player's own file and loads it. Send
// scripts the dialog's answer and the menu choice before it issues the menu command, because both
// are used up inside that call. The tests then look at the written file, the recorded dialog
// requests and the error messages.
class SendCopyTest : public card_testing::CardDesktopTest {
 protected:
  SendCopyTest() {
    document::CardDocument source;
    source.ResetCard();
    source.SetpPicture(document::card_testing::BitmapPayload(120, 90, 0x445566));
    source.SetpLink("https://example.com/");
    source.SetMessageText("Dear friend");
    source.SetpMessageVisible(true);
    source.SetFullScreen(false);
    InstallPlayer(CardFile(source));
    card = std::make_unique<TLumettaV2>(desktop);
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(card->LoadOwnCard()) << card->ErrorText();
  }

  // The viewer picks the command in the menu and types a name in the Save As dialog.
  void Send(CardCommandId command, const std::string& typedName, bool confirm = true) {
    // With confirm false the viewer cancels the dialog, which suits tests that only look at how it
    // was opened.
    desktop.HeadlessDialogServices().ScriptSaveAs({confirm, typedName, std::nullopt});
    desktop.ScriptMenuChoice(static_cast<int>(command));
    card->View().CardCommand(CardCommandId::MenuLabel);
  }

  const std::vector<platform::headless::MessageRecord>& Messages() {
    return desktop.HeadlessDialogServices().Messages();
  }

  // Created in the constructor body, after the player file is in place. As a member of the derived
  // class it is destroyed before the base's desktop and folder, which it uses.
  std::unique_ptr<TLumettaV2> card;
};

TEST_F(SendCopyTest, CopyOnTheDesktopLoadsBackAsTheSameCardWithTheViewersEdits) {
  // Neither this text nor the full-screen mode is in the installed file, so finding them in the
  // copy shows that it is written from the running card.
  card->View().Message().Control().SetText("Dear friend,\r\nsee you soon");
  card->SetFullScreen(true);
  const std::string target = folder / "copy.exe";
  Send(CardCommandId::SendToDesktop, target);
  // The message text is read only when the assertion fails, and then the list has at least one
  // entry.
  ASSERT_TRUE(Messages().empty()) << Messages()[0].text;

  const document::Bytes copy = ReadFile(target);
  // Cutting off the card block must leave exactly the bytes of the original program part.
  EXPECT_EQ(document::PlayerPartOf(copy), PlayerBytes());
  document::CardDocument loaded;
  ASSERT_TRUE(platform::LoadFromFile(platform::DiskFiles(), loaded, target)) << loaded.ErrorText();
  EXPECT_EQ(loaded.pPicture(), card->Document().pPicture());
  EXPECT_EQ(loaded.MessageText(), "Dear friend,\r\nsee you soon");
  EXPECT_EQ(loaded.pLink(), "https://example.com/");
  EXPECT_TRUE(loaded.FullScreen());
  EXPECT_TRUE(loaded.pMessageVisible());
  EXPECT_EQ(card->Document().FileName(), target);

  // A copy of the copy keeps the same player part.
  const std::string second = folder / "second.exe";
  // The document's file name is now the first copy. The second must again hold one bare program
  // part, without the first copy's card block carried along inside it.
  Send(CardCommandId::SendToDesktop, second);
  EXPECT_EQ(document::PlayerPartOf(ReadFile(second)), PlayerBytes());
}

TEST_F(SendCopyTest, DialogOpensInTheDesktopFolderProposingTheProgramsName) {
  Send(CardCommandId::SendToDesktop, "", false);
  const auto& requests = desktop.HeadlessDialogServices().SaveAsRequests();
  ASSERT_EQ(requests.size(), 1u);
  std::string desktopFolder;
  ASSERT_TRUE(platform::SpecialFolder(desktop, platform::ShellFolder::Desktop, desktopFolder));
  EXPECT_EQ(requests[0].initialFolder, desktopFolder);
  // The proposed name is that of player.exe without its extension, which the dialog supplies
  // separately.
  EXPECT_EQ(requests[0].fileName, "player");
  EXPECT_EQ(requests[0].defaultExtension, "EXE");
  EXPECT_EQ(requests[0].filter, "Vellumios (*.exe)|*.exe");
  EXPECT_EQ(requests[0].filterIndex, 1);
  EXPECT_EQ(requests[0].owner, &card->View().CardForm());
}

TEST_F(SendCopyTest, CancelledDialogWritesNothingAndSaysNothing) {
  Send(CardCommandId::SendToDesktop, folder / "never.exe", false);
  EXPECT_FALSE(card_testing::Exists(folder / "never.exe"));
  EXPECT_TRUE(Messages().empty());
  // After a cancel the document has not taken in the program's bytes either.
  EXPECT_TRUE(card->Document().PlayerImage().empty());
}

TEST_F(SendCopyTest, FileThatIsNotACardIsNeverReplaced) {
  const std::string target = folder / "notes.exe";
  // It begins with MZ like the player, but holds no card block, and it is the block that decides
  // whether a file may be replaced.
  WriteFile(target, "MZ some other program");
  Send(CardCommandId::SendToDesktop, target);
  EXPECT_EQ(ReadFile(target), "MZ some other program");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].caption, "Error");
  EXPECT_EQ(Messages()[0].text, "A program exists with that name\r\nUse another");
}

TEST_F(SendCopyTest, CardFileIsReplaced) {
  const std::string target = folder / "old card.exe";
  document::CardDocument old;
  // A different card, written from a fresh document. Comparing pictures afterwards proves that the
  // file was overwritten and not merely accepted.
  WriteFile(target, CardFile(old));
  Send(CardCommandId::SendToDesktop, target);
  EXPECT_TRUE(Messages().empty());
  document::CardDocument loaded;
  ASSERT_TRUE(platform::LoadFromFile(platform::DiskFiles(), loaded, target));
  EXPECT_EQ(loaded.pPicture(), card->Document().pPicture());
}

TEST_F(SendCopyTest, StartButtonCopyGoesIntoTheMakersCardFolder) {
  // The dialog is cancelled, yet the folder exists afterwards, so it is created before the dialog
  // opens.
  Send(CardCommandId::SendToStartButton, "", false);
  const auto& requests = desktop.HeadlessDialogServices().SaveAsRequests();
  ASSERT_EQ(requests.size(), 1u);
  std::string programs;
  ASSERT_TRUE(platform::SpecialFolder(desktop, platform::ShellFolder::Programs, programs));
  // The folder name is appended directly, so the special folder's path already ends in a
  // separator.
  EXPECT_EQ(requests[0].initialFolder, programs + "Merrowind Studios\\Vellumios\\");
  EXPECT_TRUE(desktop.Files().IsDirectory(requests[0].initialFolder));
}

TEST_F(SendCopyTest, OwnFileThatCannotBeReadLeavesFileNotFound) {
  // The card is already loaded, but a copy also needs the program part from the own file, which is
  // read only when sending. With that file gone, nothing may be written.
  std::filesystem::remove(desktop.ExecutablePath());
  Send(CardCommandId::SendToDesktop, folder / "copy.exe");
  EXPECT_FALSE(card_testing::Exists(folder / "copy.exe"));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "File not found");
}

}  // namespace
}  // namespace app
