// The card object's construction, loading of its own card, cursor, teardown and window close.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "about/splash.h"
#include "app/lumetta.h"
#include "document/zip_handler.h"
#include "platform/folders.h"
#include "platform/shared_instances.h"
#include "tests/app/card_files.h"
#include "tests/document/card_fixtures.h"

namespace app {
namespace {

using document::card_testing::BitmapPayload;
using card_testing::CardDesktopTest;
using card_testing::CardFile;
using card_testing::PlayerBytes;
using card_testing::ProgramEnded;

// The start of a cursor file, as the desktop recognises it.
const document::Bytes kCursorFile("\0\0\2\0\1\0 cursor", 13);

// Drives the card object on a headless desktop, from construction through loading, cursor, close
// and exit to the About window. Tests that need a card write a player file with InstallCard first,
// because LoadOwnCard reads the desktop's executable path. Menu choices and modal callbacks are
// scripted before the command that uses them, since the menu and the window run inside that call.
// Exit shows up as a ProgramEnded exception, and the About tests also set and clear the shared
// platform around the card.
class CardObjectTest : public CardDesktopTest {
 protected:
  // A card of a 200 × 100 picture with a link, a message and windowed display.
  void InstallCard(const document::Bytes& cursor = {}, const document::Bytes& aboutPicture = {}) {
    document::CardDocument source;
    source.ResetCard();
    source.SetpPicture(BitmapPayload(200, 100, 0x336699));
    source.SetpLink("www.example.com");
    source.SetMessageText("Hello");
    source.SetpMessageVisible(true);
    // A new card object starts in full screen, so windowed display is stored explicitly; the
    // loading test can then tell the stored value from the default.
    source.SetFullScreen(false);
    // Callers pass the raw cursor bytes and the packing happens here, whereas the About picture is
    // stored just as it is given. An empty argument leaves the property as ResetCard set it.
    if (!cursor.empty()) source.SetpCursor(document::PackPayload(cursor));
    if (!aboutPicture.empty()) source.SetpAboutScrn(aboutPicture);
    InstallPlayer(CardFile(source));
  }

  platform::headless::HeadlessWindow& CardForm(TLumettaV2& card) {
    // The unchecked downcast relies on the test desktop being a headless platform. It gives access
    // to test calls such as SimulateClose.
    return static_cast<platform::headless::HeadlessWindow&>(card.View().CardForm());
  }
};

TEST_F(CardObjectTest, ConstructionLeavesAHiddenBlankCardWithStoppedAnimations) {
  TLumettaV2 card(desktop);
  EXPECT_TRUE(card.Animations().Stopped());
  EXPECT_FALSE(card.View().CardForm().Visible());
  EXPECT_FALSE(card.View().BackdropForm().Visible());
  EXPECT_TRUE(CardForm(card).Style().mainWindow);
  EXPECT_EQ(card.Document().FileName(), "Untitled.exe");
  EXPECT_TRUE(card.Document().FullScreen());
  // The picture size explains the bounds below: 330 plus 50 of frame on both sides is 430, and the
  // panel adds 51 to the height, which makes 481.
  EXPECT_EQ(card.Document().Picture().Image().Width(), 330);
  // "Default" frame and the panel shown: 430 × 481, centred.
  EXPECT_EQ(card.View().CardForm().Bounds(), (platform::Rect{297, 143, 727, 624}));
  EXPECT_EQ(desktop.CardCursor().kind, platform::headless::CardCursorState::Kind::Hand);
}

TEST_F(CardObjectTest, TemporaryNamesLieInTheMakerTempFolderInTheirOrder) {
  TLumettaV2 card(desktop);
  const TempFileNames& names = card.TempNames();
  const std::string folder = platform::MakerFolder(desktop, platform::kTempSubFolder);
  int previous = 0;
  for (auto [name, extension] : {std::pair{&names.cursor, ".CUR"}, {&names.wma, ".WMA"}, {&names.mp3, ".MP3"},
                                 {&names.wav, ".WAV"}, {&names.midi, ".MID"}}) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(name->rfind(folder, 0), 0u) << *name;
    EXPECT_TRUE(name->ends_with(extension)) << *name;
    // A name ends in a dash, a number and the extension. Parsing starts after the last dash and
    // stops at the dot.
    const int number = std::stoi(name->substr(name->rfind('-') + 1));
    // Starting from 0, the first number must be at least 1 and each later one larger than the one
    // before, in the order cursor, WMA, MP3, WAV, MIDI.
    EXPECT_GT(number, previous);
    previous = number;
  }
}

TEST_F(CardObjectTest, LoadingTheOwnCardFillsTheWindowAndArmsTheMenu) {
  InstallCard();
  TLumettaV2 card(desktop);
  ASSERT_TRUE(card.LoadOwnCard()) << card.ErrorText();
  EXPECT_EQ(card.Document().FileName(), desktop.ExecutablePath());
  EXPECT_FALSE(card.Document().FullScreen());
  EXPECT_EQ(card.View().Message().Control().Text(), "Hello");
  EXPECT_TRUE(card.View().Links().WebLabel().Visible());
  // 200 × 100 in the "Default" frame: 300 × 251 with the panel, centred, still hidden.
  EXPECT_EQ(card.View().CardForm().Bounds(), (platform::Rect{362, 258, 662, 509}));
  // Loading only prepares the window; it takes a separate ShowCardWindow call to make it visible.
  EXPECT_FALSE(card.View().CardForm().Visible());

  card.View().CardMouseUp(platform::MouseButton::Right, 100, 100);
  EXPECT_EQ(desktop.MenuShows().size(), 1u);
}

// One way for the own file to be unusable. With install false no player file is written and file
// is ignored; name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct LoadFailure {
  const char* name;
  bool install;
  document::Bytes file;
  const char* error;
};

class CardLoadFailureTest : public CardObjectTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(CardLoadFailureTest, OwnFileWithoutAGoodCardLeavesTheTextAndNoWindow) {
  const LoadFailure& c = GetParam();
  if (c.install) InstallPlayer(c.file);
  TLumettaV2 card(desktop);
  // The failure is kept as text and no box appears yet. The single message counted after ShowError
  // proves that loading itself reported nothing on screen.
  EXPECT_FALSE(card.LoadOwnCard());
  EXPECT_EQ(card.ErrorText(), c.error);
  EXPECT_FALSE(card.View().CardForm().Visible());
  card.ShowError();
  const auto& messages = desktop.HeadlessDialogServices().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_EQ(messages[0].text, c.error);
  EXPECT_EQ(messages[0].icon, platform::MessageIcon::Error);
}

document::Bytes DamagedCard() {
  document::CardDocument source;
  // The class name is 10 characters long, so adding 14 to its position keeps the name and just 4
  // bytes after it. The block can still be recognised, but its stream ends early, which gives a
  // different error from a file with no block.
  document::Bytes file = CardFile(source);
  // Cut inside the card's stream, after its class name.
  return file.substr(0, file.rfind("TLumettaV2") + 14);
}

// The three cases separate the stages of loading: no file at all, a file without a card block, and
// a block whose content breaks off.
INSTANTIATE_TEST_SUITE_P(
    Files, CardLoadFailureTest,
    ::testing::Values(LoadFailure{"Missing", false, {}, "File not found"},
                      LoadFailure{"BarePlayer", true, PlayerBytes(), "Unknown format"},
                      LoadFailure{"Damaged", true, DamagedCard(), "Data corrupt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardObjectTest, CardCursorLoadsThroughATemporaryFileThatIsGoneAfterwards) {
  InstallCard(kCursorFile);
  TLumettaV2 card(desktop);
  ASSERT_TRUE(card.LoadOwnCard());
  EXPECT_EQ(desktop.CardCursor().kind, platform::headless::CardCursorState::Kind::Custom);
  // The desktop's cursor state still records the path it loaded from, although the file itself has
  // been deleted by now.
  EXPECT_EQ(desktop.CardCursor().path, card.TempNames().cursor);
  EXPECT_FALSE(desktop.Files().FileExists(card.TempNames().cursor));
  EXPECT_EQ(card.Document().CursorBytes(), kCursorFile);
}

TEST_F(CardObjectTest, CursorThatDoesNotLoadLeavesTheDefaultArrow) {
  // InstallCard packs this text properly, so it unpacks without trouble and fails only when the
  // desktop tries it as a cursor. The card must still load.
  InstallCard("not a cursor at all");
  TLumettaV2 card(desktop);
  ASSERT_TRUE(card.LoadOwnCard());
  EXPECT_EQ(desktop.CardCursor().kind, platform::headless::CardCursorState::Kind::Empty);
  EXPECT_FALSE(desktop.Files().FileExists(card.TempNames().cursor));
}

TEST_F(CardObjectTest, ResetCardBringsBackTheHandAndTheBlankCard) {
  InstallCard(kCursorFile);
  TLumettaV2 card(desktop);
  ASSERT_TRUE(card.LoadOwnCard());
  // The loaded card differs from the blank one in each value checked below: custom cursor, a link,
  // a width of 300 (200 plus twice 50) and the message "Hello".
  card.ResetCard();
  EXPECT_EQ(desktop.CardCursor().kind, platform::headless::CardCursorState::Kind::Hand);
  EXPECT_TRUE(card.Document().pLink().empty());
  EXPECT_EQ(card.View().CardForm().Bounds().Width(), 430);
  EXPECT_EQ(card.View().Message().Control().Text(), "");
}

TEST_F(CardObjectTest, ClosingTheWindowStopsTheSoundAndEndsTheLoop) {
  InstallCard();
  TLumettaV2 card(desktop);
  ASSERT_TRUE(card.LoadOwnCard());
  card.ShowCardWindow(true);
  // The card has no sound of its own, so the test plants a file under the WAV name. Its
  // disappearance shows that closing the window ran the sound cleanup.
  desktop.Files().WriteWholeFile(card.TempNames().wav, {'R', 'I', 'F', 'F'});
  CardForm(card).SimulateClose();
  EXPECT_TRUE(desktop.QuitRequested());
  EXPECT_FALSE(desktop.Files().FileExists(card.TempNames().wav));
}

TEST_F(CardObjectTest, ExitTearsDownDeletesEveryTemporaryFileAndEndsTheProgram) {
  InstallCard();
  TLumettaV2 card(desktop);
  ASSERT_TRUE(card.LoadOwnCard());
  card.ShowCardWindow(true);
  // A copy, so that the paths can still be checked after Exit has torn the card down.
  const TempFileNames names = card.TempNames();
  for (const std::string* name : {&names.cursor, &names.wma, &names.mp3, &names.wav, &names.midi}) {
    desktop.Files().WriteWholeFile(*name, {'x'});
  }
  // The choice has to be scripted first: the MenuLabel command opens the menu and acts on the
  // answer before it returns.
  desktop.ScriptMenuChoice(static_cast<int>(view::CardCommandId::Exit));
  try {
    // The test desktop throws where the real one would end the process, so the FAIL line is
    // reached only if Exit returns normally.
    card.View().CardCommand(view::CardCommandId::MenuLabel);
    FAIL() << "the program went on";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, kExitStatus);
  }
  for (const std::string* name : {&names.cursor, &names.wma, &names.mp3, &names.wav, &names.midi}) {
    EXPECT_FALSE(desktop.Files().FileExists(*name)) << *name;
  }
  // The card object is still in scope here, so it was the Exit teardown that removed the windows,
  // not the destructor.
  EXPECT_TRUE(desktop.Windows().empty());
  EXPECT_FALSE(desktop.QuitRequested());  // no close event
}

TEST_F(CardObjectTest, AboutShowsTheCardsAboutPictureInTheCardsFont) {
  // Set before the About screen is requested, as that is a shared object outside the card.
  platform::SetSharedPlatform(&desktop);
  InstallCard({}, BitmapPayload(60, 40, 0x00FF00));
  {
    // The inner block destroys the card before the shared instances are released. The shared
    // platform pointer is cleared last, while the desktop it points to still exists.
    TLumettaV2 card(desktop);
    ASSERT_TRUE(card.LoadOwnCard());
    about::tsplash* screen = about::AboutScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->TextFont(), (platform::FontSpec{"Arial", 7, true, false}));
    EXPECT_EQ(screen->TextColour(), 0xFFFFFFu);
    int shownWidth = 0;
    // The callback runs while the About window is modal. A width of 60 identifies the About
    // picture, since the card's own is 200 wide.
    desktop.ScriptModal([&](platform::headless::HeadlessWindow&) { shownWidth = screen->ShownPicture().Width(); });
    desktop.ScriptMenuChoice(static_cast<int>(view::CardCommandId::About));
    card.View().CardCommand(view::CardCommandId::MenuLabel);
    EXPECT_EQ(shownWidth, 60);
  }
  platform::ReleaseSharedInstances();
  platform::SetSharedPlatform(nullptr);
}

TEST_F(CardObjectTest, AboutShowsThePointingHandOverItsWindowNotTheCommandsHourglass) {
  platform::SetSharedPlatform(&desktop);
  InstallCard();
  {
    TLumettaV2 card(desktop);
    ASSERT_TRUE(card.LoadOwnCard());
    // Both variables start with values the test rejects, so it also fails if the modal callback
    // never runs.
    platform::ScreenCursor whileOpen = platform::ScreenCursor::Wait;
    platform::CursorShape aboutCursor = platform::CursorShape::Arrow;
    desktop.ScriptModal([&](platform::headless::HeadlessWindow& window) {
      whileOpen = desktop.CurrentScreenCursor();
      aboutCursor = window.Cursor();
    });
    desktop.ScriptMenuChoice(static_cast<int>(view::CardCommandId::About));
    card.View().CardCommand(view::CardCommandId::MenuLabel);
    EXPECT_EQ(whileOpen, platform::ScreenCursor::Default);
    EXPECT_EQ(aboutCursor, platform::CursorShape::Hand);
    EXPECT_EQ(desktop.CurrentScreenCursor(), platform::ScreenCursor::Default);
  }
  platform::ReleaseSharedInstances();
  platform::SetSharedPlatform(nullptr);
}

}  // namespace
}  // namespace app
