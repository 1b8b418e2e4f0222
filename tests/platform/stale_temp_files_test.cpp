/*
 * Checks the removal of temporary files that earlier runs left behind, and the two things it
 * builds on: recognising their names and listing files with their times. The fixture points the
 * desktop's special folders at a scratch folder, fills the temp folder with files of chosen ages,
 * runs RemoveStaleTempFiles once and looks at what is left. A file goes only if its name fits, it
 * was written before this run and the system lets go of it.
 */
#include "platform/stale_temp_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/folders.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/native_path.h"
#include "tests/platform/platform_test_files.h"

namespace platform::headless {
namespace {

namespace fs = std::filesystem;

TEST(TempFileNameShapeTest, KnowsTheNamesTheProgramGives) {
  // Accepted names are digits, a hyphen, digits and one of five extensions in upper or lower case.
  // The refused ones each break one part, such as "6578-.WAV" without its second number or
  // "6578-3.WAV.bak" with something after the extension.
  for (const char* name : {"6578-3.WAV", "1-1.CUR", "6578-3.wav", "42-2147483647.Mp3", "0-0.WMA", "9-5.MID"}) {
    EXPECT_TRUE(IsTempFileName(name)) << name;
  }
  for (const char* name : {"6578-3.TXT", "notes-1.WAV", "6578-.WAV", "-3.WAV", "6578-3", "65 78-3.WAV",
                           "6578-3.WAV.bak", "6578-3-2.WAV", "6578.3-2.WAV", "language.llf", ""}) {
    EXPECT_FALSE(IsTempFileName(name)) << name;
  }
}

// A card that still runs holds its sound file open: the system refuses to delete it.
class HeldFiles : public HeadlessFileSystem {
 public:
  // Held names are compared without their folder. A held file returns false before the real
  // removal is tried, so it stays on disk.
  bool RemoveFile(const std::string& path) override {
    return !held.count(FileNamePart(path)) && HeadlessFileSystem::RemoveFile(path);
  }
  std::set<std::string> held;
};

class HeldFilesDesktop : public HeadlessPlatform {
 public:
  // RemoveStaleTempFiles takes the desktop and gets its file system from it, so overriding this
  // accessor is enough to bring in the held files.
  FileSystem& Files() override { return files; }
  HeldFiles files;
};

class StaleTempFilesTest : public ::testing::Test {
 protected:
  StaleTempFilesTest() {
    // The root must be set before MakerFolder asks for a special folder. NativePath then turns the
    // result into a path that std::filesystem can use.
    desktop.HeadlessShellServices().SetFolderRoot(folder.Path());
    tempFolder = NativePath(MakerFolder(desktop, kTempSubFolder));
  }

  // A file last written the given time ago (negative: in the future).
  void Put(const std::string& name, std::chrono::seconds age) {
    const fs::path path = fs::path(tempFolder) / name;
    std::ofstream(path) << "bytes";
    // Set after the stream has closed, because writing would move the time back to now. Throws if
    // the temp folder does not exist, so a broken fixture shows at once.
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
  }

  bool Left(const std::string& name) const { return fs::exists(fs::path(tempFolder) / name); }

  ScratchFolder folder;
  HeldFilesDesktop desktop;
  std::string tempFolder;
};

TEST_F(StaleTempFilesTest, RemovesWhatEarlierRunsLeftAndNothingElse) {
  using namespace std::chrono_literals;
  Put("1114-1.CUR", 1h);
  Put("1114-4.WAV", 1h);
  Put("1114-5.mid", 10s);
  Put("2202-3.MP3", 1h);  // another card plays it
  desktop.files.held.insert("2202-3.MP3");
  Put("3030-4.WAV", -1h);  // written after this run began
  Put("notes.txt", 1h);
  // The name fits but it is a folder, so it must stay.
  fs::create_directory(fs::path(tempFolder) / "4040-1.WAV");

  RemoveStaleTempFiles(desktop);

  EXPECT_FALSE(Left("1114-1.CUR"));
  EXPECT_FALSE(Left("1114-4.WAV"));
  EXPECT_FALSE(Left("1114-5.mid"));
  EXPECT_TRUE(Left("2202-3.MP3"));
  EXPECT_TRUE(Left("3030-4.WAV"));
  EXPECT_TRUE(Left("notes.txt"));
  EXPECT_TRUE(Left("4040-1.WAV"));
}

TEST(FileListTest, ListsFilesWithTheirTimesOnTheWindowsClock) {
  ScratchFolder folder;
  folder.Write("a.wav", "RIFF");
  fs::create_directory(fs::path(folder.Path()) / "sub");
  HeadlessFileSystem files;
  const uint64_t before = files.CurrentTime();
  const std::vector<FileEntry> listed = files.ListFiles(folder.Path() + "\\");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "a.wav");
  constexpr int64_t kMinute = 600'000'000;  // in 100-nanosecond steps
  // The file's time may lie slightly after before, and the unsigned difference then wraps. The
  // cast turns it back into a small negative number, and llabs makes the check work both ways.
  EXPECT_LT(std::llabs(static_cast<int64_t>(before - listed[0].lastWritten)), kMinute);
  constexpr uint64_t kYear2020 = 132'223'104'000'000'000;  // since 1601
  // The check above only shows that the two clocks agree. This one fixes the starting year:
  // counted from 1970, today's value would be roughly a tenth of this limit.
  EXPECT_GT(listed[0].lastWritten, kYear2020);
  EXPECT_TRUE(files.ListFiles(folder.Path() + "\\missing\\").empty());
}

}  // namespace
}  // namespace platform::headless
