/*
 * Checks how temporary file names are numbered and placed, and how files are removed by force. The
 * fixture roots a headless desktop's shell folders in a scratch folder and gives it a fixed
 * application handle; TempFileName draws on both when it builds a name. The deletion tests work on
 * real files in that scratch folder, one of them through a file system that refuses to remove
 * anything.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/headless/headless_platform.h"
#include "platform/temp_files.h"
#include "tests/platform/platform_test_files.h"

namespace platform::headless {
namespace {

TEST(TempNumberTest, CountsUpAndWrapsToZero) {
  EXPECT_EQ(NextTempNumber(0), 1);
  EXPECT_EQ(NextTempNumber(41), 42);
  EXPECT_EQ(NextTempNumber(std::numeric_limits<int32_t>::max() - 1), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(NextTempNumber(std::numeric_limits<int32_t>::max()), 0);
}

class TempFilesTest : public ::testing::Test {
 protected:
  TempFilesTest() {
    desktop.HeadlessShellServices().SetFolderRoot(folder.Path());
    desktop.SetApplicationHandle(6578);
  }

  // Declared before desktop, so it is built first and destroyed last and outlasts the desktop that
  // is rooted in its path.
  ScratchFolder folder;
  HeadlessPlatform desktop;
};

TEST_F(TempFilesTest, NamesLieInTheTempFolderAndCountUp) {
  const std::string tempFolder = MakerFolder(desktop, kTempSubFolder);
  ASSERT_TRUE(tempFolder.ends_with("\\Merrowind Studios\\System\\Critical\\Temp\\")) << tempFolder;

  const std::string cursor = TempFileName(desktop, "CUR");
  const std::string sound = TempFileName(desktop, "WMA");
  ASSERT_EQ(cursor.rfind(tempFolder + "6578-", 0), 0u) << cursor;
  // "6578-" is 5 characters and ".CUR" is 4, so the digits start 5 past the folder and the length
  // drops by 9. From "6578-12.CUR", 11 characters, 2 remain: "12".
  const std::string number = cursor.substr(tempFolder.size() + 5, cursor.size() - tempFolder.size() - 9);
  EXPECT_EQ(cursor, tempFolder + "6578-" + number + ".CUR");
  // The counter's starting value is not assumed; only the step from one name to the next is
  // checked.
  EXPECT_EQ(sound, tempFolder + "6578-" + std::to_string(std::stoi(number) + 1) + ".WMA");
  EXPECT_TRUE(desktop.Files().IsDirectory(tempFolder));
  EXPECT_FALSE(desktop.Files().FileExists(cursor));
}

TEST(TempFileNameTest, NoNameWithoutTheMakerFolder) {
  // No folder root is set on this desktop, and an empty string is how TempFileName reports that.
  HeadlessPlatform desktop;
  EXPECT_EQ(TempFileName(desktop, "WAV"), "");
}

TEST_F(TempFilesTest, ForcedDeletionTakesReadOnlyFilesToo) {
  FileSystem& files = desktop.Files();
  const std::string plain = folder.Write("plain.wav", "RIFF");
  const std::string locked = folder.Write("locked.mid", "MThd");
  ASSERT_TRUE(files.SetAttributes(locked, file_attribute::kReadOnly));

  EXPECT_TRUE(ForceDeleteFile(files, plain));
  EXPECT_TRUE(ForceDeleteFile(files, locked));
  EXPECT_FALSE(files.FileExists(plain));
  EXPECT_FALSE(files.FileExists(locked));
  EXPECT_TRUE(ForceDeleteFile(files, locked)) << "a file that is not there counts as deleted";
}

// Files that the system refuses to remove, whatever their attributes.
class StubbornFiles : public HeadlessFileSystem {
 public:
  bool RemoveFile(const std::string&) override { return false; }
};

TEST_F(TempFilesTest, ForcedDeletionReportsAFileThatStays) {
  StubbornFiles files;
  const std::string path = folder.Write("in_use.mp3", "ID3");
  EXPECT_FALSE(ForceDeleteFile(files, path));
  EXPECT_TRUE(files.FileExists(path));
}

}  // namespace
}  // namespace platform::headless
