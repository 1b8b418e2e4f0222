#include "document/card_block.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "card_fixtures.h"
#include "document/card_block_finder.h"
#include "document/card_signature.h"
#include "document/zip_handler.h"
#include "platform/card_files.h"

namespace document {
namespace {

using namespace card_testing;
namespace fs = std::filesystem;

const Bytes kPlayer = "MZ\x90 this stands for the player program " + Bytes(300, 'p');

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A card with something in every property.
void FillCard(CardDocument& card) {
  card.ResetCard();
  card.SetpPicture(BitmapPayload(40, 30, 0x102030));
  card.SetpSoundType(kWave);
  card.SetpSound(PackPayload("RIFF....WAVE"));
  card.ApplyFrameStyle("Love");
  card.SetpLink("https://example.org/card");
  card.SetpLinkColor(0x0000FF);
  card.SetpCursor(PackPayload("cursor bytes"));
  card.SetpAboutScrn(BitmapPayload(8, 8));
  card.SetMessageText("Dear friend,\r\nall the best.");
  card.SetpMessageVisible(true);
  card.SetpMessageColor(0x00FF00);
  card.SetpMessageBkColor(0x202020);
  card.SetpMessageBorder(true);
  card.SetBand(0, {0x111111, 0x222222, 4});
  card.SetFullScreen(false);
}

class CardBlock : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("card_block_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    FillCard(source);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
  CardDocument source;
};

TEST_F(CardBlock, ACardReadBackHoldsEveryProperty) {
  MemoryStream file(kPlayer + BlockOf(source));
  RecordingHooks hooks;
  CardDocument card(&hooks);
  card.ResetCard();
  ASSERT_TRUE(LoadFromStream(card, file)) << card.ErrorText();

  for (const Property& property : card.Properties()) {
    if (property.IsOrdinal()) {
      EXPECT_EQ(property.getOrdinal(card), property.getOrdinal(source)) << property.name;
    } else {
      EXPECT_EQ(property.getBytes(card), property.getBytes(source)) << property.name;
    }
  }
  EXPECT_EQ(card.MessageText(), "Dear friend,\r\nall the best.");
  EXPECT_EQ(card.Picture().Image().Width(), 40);
  EXPECT_EQ(hooks.cursor, "cursor bytes");
  EXPECT_EQ(hooks.calls.back(), "RestartSound");
}

TEST_F(CardBlock, TheLastOfTwoBlocksLoads) {
  CardDocument second;
  second.ResetCard();
  second.SetpLink("second");
  MemoryStream file(kPlayer + BlockOf(source) + BlockOf(second));
  CardDocument card;
  ASSERT_TRUE(LoadFromStream(card, file));
  EXPECT_EQ(card.pLink(), "second");
}

TEST_F(CardBlock, ABlockWithAnAnimationSectionAfterItLoads) {
  MemoryStream file(kPlayer + BlockOf(source) + StreamSignature() + " animation bytes");
  CardDocument card;
  EXPECT_TRUE(LoadFromStream(card, file));
  EXPECT_EQ(card.pLink(), source.pLink());
}

TEST_F(CardBlock, FailuresLeaveTheirText) {
  CardDocument card;
  MemoryStream bare(kPlayer);
  EXPECT_FALSE(LoadFromStream(card, bare));
  EXPECT_EQ(card.ErrorText(), "Unknown format");

  MemoryStream tiny("TP");
  EXPECT_FALSE(LoadFromStream(card, tiny));
  EXPECT_EQ(card.ErrorText(), "Unknown format");

  Bytes block = BlockOf(source);
  MemoryStream cut(kPlayer + block.substr(0, block.size() - 1));
  EXPECT_FALSE(LoadFromStream(card, cut));
  EXPECT_EQ(card.ErrorText(), "Out of memory");  // the last payload setter had run

  MemoryStream damaged(kPlayer + block.substr(0, 120));
  EXPECT_FALSE(LoadFromStream(card, damaged));
  EXPECT_EQ(card.ErrorText(), "Data corrupt");

  EXPECT_FALSE(platform::LoadFromFile(platform::DiskFiles(), card, (folder / "missing.exe").string()));
  EXPECT_EQ(card.ErrorText(), "File not found");
}

TEST_F(CardBlock, LoadFromFileRemembersThePath) {
  fs::path path = folder / "card.exe";
  WriteFile(path, kPlayer + BlockOf(source));
  CardDocument card;
  ASSERT_TRUE(platform::LoadFromFile(platform::DiskFiles(), card, path.string()));
  EXPECT_EQ(card.FileName(), path.string());
}

TEST_F(CardBlock, CopiesKeepThePlayerPartAndThePictureText) {
  fs::path original = folder / "original.exe";
  WriteFile(original, kPlayer + BlockOf(source));
  CardDocument card;
  ASSERT_TRUE(platform::LoadFromFile(platform::DiskFiles(), card, original.string()));
  card.SetPlayerImage(Bytes(PlayerPartOf(ReadFile(original))));

  fs::path copy = folder / "copy.exe";
  ASSERT_TRUE(platform::SaveCopy(platform::DiskFiles(), card, copy.string())) << card.ErrorText();
  EXPECT_EQ(card.FileName(), copy.string());
  Bytes written = ReadFile(copy);
  EXPECT_EQ(FindCardBlock(written), static_cast<int64_t>(kPlayer.size()));
  EXPECT_EQ(written.substr(0, kPlayer.size()), kPlayer);

  CardDocument reread;
  ASSERT_TRUE(platform::LoadFromFile(platform::DiskFiles(), reread, copy.string()));
  EXPECT_EQ(reread.pPicture(), source.pPicture());
  EXPECT_EQ(written, ReadFile(original));
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos);
  }
}

TEST_F(CardBlock, CopiesReplaceCardsButNotOtherPrograms) {
  source.SetPlayerImage(kPlayer);
  fs::path card = folder / "card.exe";
  CardDocument older;
  older.ResetCard();
  WriteFile(card, kPlayer + "an older card " + BlockOf(older));
  EXPECT_TRUE(platform::SaveCopy(platform::DiskFiles(), source, card.string())) << source.ErrorText();

  fs::path program = folder / "program.exe";
  WriteFile(program, kPlayer);
  EXPECT_FALSE(platform::SaveCopy(platform::DiskFiles(), source, program.string()));
  EXPECT_EQ(source.ErrorText(), "A program exists with that name\rUse another");
  EXPECT_EQ(ReadFile(program), kPlayer);
}

TEST_F(CardBlock, ACopyNeedsAPlayerImage) {
  EXPECT_FALSE(platform::SaveCopy(platform::DiskFiles(), source, (folder / "copy.exe").string()));
  EXPECT_EQ(source.ErrorText(), "Data corrupt");
  EXPECT_FALSE(fs::exists(folder / "copy.exe"));
}

TEST_F(CardBlock, AFailedWriteLeavesTheOldCardIntact) {
  fs::path target = folder / "card.exe";
  Bytes old = kPlayer + BlockOf(source);
  WriteFile(target, old);
  source.SetPlayerImage(kPlayer + Bytes(100000, 'x'));

  // The file size limit makes the write of the new file fail part way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 50000;
  setrlimit(RLIMIT_FSIZE, &small);
  bool saved_copy = platform::SaveCopy(platform::DiskFiles(), source, target.string());
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(saved_copy);
  EXPECT_EQ(source.ErrorText(), "Out of disk space");
  EXPECT_EQ(ReadFile(target), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(CardBlock, AFailedReplacementLeavesTheOldFileAndRemovesTheNewOne) {
  // A folder in the way: the new file is written, but cannot take the folder's place.
  fs::path target = folder / "card.exe";
  fs::create_directories(target / "inside");
  std::string errorText;
  EXPECT_FALSE(platform::ReplaceFileWith(platform::DiskFiles(), target.string(), kPlayer, errorText));
  EXPECT_EQ(errorText, "File in use");
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace document
