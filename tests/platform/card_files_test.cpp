/*
 * Tests loading cards from files and saving them as programs, on the real disk in a scratch folder
 * for each test. A saved file is the player program followed directly by the card block, so the
 * tests build such files by hand, pass them through LoadFromFile and SaveCopy, and compare the
 * bytes. The last two tests make a save fail at different stages and check that the old target
 * survives and no extra file is left beside it.
 */
#include "platform/card_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/card_block.h"
#include "document/card_block_finder.h"
#include "platform/file_system.h"
#include "platform_test_files.h"
#include "tests/document/card_fixtures.h"

namespace platform {
namespace {

using document::Bytes;
using document::CardDocument;
using document::card_testing::BitmapPayload;
using document::card_testing::BlockOf;
namespace fs = std::filesystem;

// Contains no card block, so a file with just these bytes stands for some other program, and the
// block of a card file starts at kPlayer.size().
const Bytes kPlayer = "MZ\x90 this stands for the player program " + Bytes(300, 'p');

void WriteFile(const fs::path& path, const Bytes& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes can be read back by
  // the next one.
  std::ofstream(path, std::ios::binary) << bytes;
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Card files by name, on the disk of this machine.
class CardFiles : public testing::Test {
 protected:
  void SetUp() override {
    source.ResetCard();
    source.SetpPicture(BitmapPayload(40, 30, 0x102030));
    source.SetpLink("https://example.org/card");
  }

  headless::ScratchFolder scratch;
  // Initialised from scratch, which must therefore be declared before it.
  fs::path folder{scratch.Path()};
  CardDocument source;
};

TEST_F(CardFiles, AMissingFileIsNotFound) {
  CardDocument card;
  EXPECT_FALSE(LoadFromFile(DiskFiles(), card, (folder / "missing.exe").string()));
  EXPECT_EQ(card.ErrorText(), "File not found");
}

TEST_F(CardFiles, LoadFromFileRemembersThePath) {
  fs::path path = folder / "card.exe";
  WriteFile(path, kPlayer + BlockOf(source));
  CardDocument card;
  ASSERT_TRUE(LoadFromFile(DiskFiles(), card, path.string()));
  EXPECT_EQ(card.FileName(), path.string());
}

TEST_F(CardFiles, CopiesKeepThePlayerPartAndThePictureText) {
  fs::path original = folder / "original.exe";
  WriteFile(original, kPlayer + BlockOf(source));
  CardDocument card;
  ASSERT_TRUE(LoadFromFile(DiskFiles(), card, original.string()));
  card.SetPlayerImage(Bytes(document::PlayerPartOf(ReadFile(original))));

  fs::path copy = folder / "copy.exe";
  ASSERT_TRUE(SaveCopy(DiskFiles(), card, copy.string())) << card.ErrorText();
  EXPECT_EQ(card.FileName(), copy.string());
  Bytes written = ReadFile(copy);
  EXPECT_EQ(document::FindCardBlock(written), static_cast<int64_t>(kPlayer.size()));
  EXPECT_EQ(written.substr(0, kPlayer.size()), kPlayer);

  CardDocument reread;
  ASSERT_TRUE(LoadFromFile(DiskFiles(), reread, copy.string()));
  EXPECT_EQ(reread.pPicture(), source.pPicture());
  // Loading and saving an unchanged card gives back the same file byte for byte.
  EXPECT_EQ(written, ReadFile(original));
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos);
  }
}

TEST_F(CardFiles, CopiesReplaceCardsButNotOtherPrograms) {
  source.SetPlayerImage(kPlayer);
  fs::path card = folder / "card.exe";
  CardDocument older;
  older.ResetCard();
  // The text between player and block shows that a card is recognised by its block, wherever that
  // starts.
  WriteFile(card, kPlayer + "an older card " + BlockOf(older));
  EXPECT_TRUE(SaveCopy(DiskFiles(), source, card.string())) << source.ErrorText();

  fs::path program = folder / "program.exe";
  WriteFile(program, kPlayer);
  EXPECT_FALSE(SaveCopy(DiskFiles(), source, program.string()));
  EXPECT_EQ(source.ErrorText(), "A program exists with that name\rUse another");
  EXPECT_EQ(ReadFile(program), kPlayer);
}

TEST_F(CardFiles, ACopyNeedsAPlayerImage) {
  EXPECT_FALSE(SaveCopy(DiskFiles(), source, (folder / "copy.exe").string()));
  EXPECT_EQ(source.ErrorText(), "Data corrupt");
  EXPECT_FALSE(fs::exists(folder / "copy.exe"));
}

TEST_F(CardFiles, AFailedWriteLeavesTheOldCardIntact) {
  fs::path target = folder / "card.exe";
  Bytes old = kPlayer + BlockOf(source);
  WriteFile(target, old);
  // Makes the new file more than 100000 bytes long, twice what the limit below allows.
  source.SetPlayerImage(kPlayer + Bytes(100000, 'x'));

  // The file size limit makes the write of the new file fail part way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, because a process may raise that again up to the hard limit.
  small.rlim_cur = 50000;
  setrlimit(RLIMIT_FSIZE, &small);
  bool saved_copy = SaveCopy(DiskFiles(), source, target.string());
  // The limit holds for the whole process, so it is lifted before the checks, which may write
  // output themselves.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(saved_copy);
  EXPECT_EQ(source.ErrorText(), "Out of disk space");
  EXPECT_EQ(ReadFile(target), old);
  // The single entry is the old card: the partly written file is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(CardFiles, AFailedReplacementLeavesTheOldFileAndRemovesTheNewOne) {
  // A folder in the way: the new file is written, but cannot take the folder's place.
  fs::path target = folder / "card.exe";
  // This makes card.exe itself a folder, and one that is not empty, so a file cannot be moved over
  // it.
  fs::create_directories(target / "inside");
  std::string errorText;
  EXPECT_FALSE(ReplaceFileWith(DiskFiles(), target.string(), kPlayer, errorText));
  EXPECT_EQ(errorText, "File in use");
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace platform
