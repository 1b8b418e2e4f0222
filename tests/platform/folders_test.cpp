#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/native_path.h"
#include "tests/platform/platform_test_files.h"

namespace platform::headless {
namespace {

namespace fs = std::filesystem;

TEST(FolderTextTest, TrailingBackslash) {
  // Even an empty path gains a backslash, so an unknown folder turns into "\"; SpecialFolder has
  // to recognise that result.
  EXPECT_EQ(WithTrailingBackslash(""), "\\");
  EXPECT_EQ(WithTrailingBackslash("C:"), "C:\\");
  EXPECT_EQ(WithTrailingBackslash("C:\\Cards\\"), "C:\\Cards\\");
}

TEST(FolderTextTest, FolderAndNameParts) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // The split comes after the last backslash or colon. A forward slash does not count, so a web
  // address is cut at its last colon: after "http:", or before "8080/" when a port is given.
  for (const Case& c : std::vector<Case>{
           {"C:\\Cards\\Birthday.exe", "C:\\Cards\\", "Birthday.exe"},
           {"C:Birthday.exe", "C:", "Birthday.exe"},
           {"Birthday.exe", "", "Birthday.exe"},
           {"http://www.example.com/page", "http:", "//www.example.com/page"},
           {"http://www.example.com:8080/", "http://www.example.com:", "8080/"},
       }) {
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
  }
}

// Folders as Windows has them, with every folder made recorded.
class RecordingFiles : public FileSystem {
 public:
  uint32_t Attributes(const std::string& path) override {
    return folders.count(path) ? file_attribute::kDirectory : file_attribute::kInvalid;
  }
  bool SetAttributes(const std::string&, uint32_t) override { return false; }
  bool NameInUse(const std::string& path) override { return folders.count(path) > 0; }
  bool RemoveFile(const std::string&) override { return false; }
  bool MakeFolder(const std::string& path) override {
    made.push_back(path);
    folders.insert(path);
    return true;
  }
  std::unique_ptr<ReadableFile> OpenForReading(const std::string&) override { return nullptr; }
  bool WriteWholeFile(const std::string&, std::vector<uint8_t>) override { return false; }
  bool WriteNewFileDurably(const std::string&, std::string_view) override { return false; }
  bool MoveOver(const std::string&, const std::string&) override { return false; }
  std::vector<FileEntry> ListFiles(const std::string&) override { return {}; }
  uint64_t CurrentTime() override { return 0; }

  std::set<std::string> folders;
  std::vector<std::string> made;
};

TEST(ForceDirectoryTest, CreatesMissingParentsFromTheDriveDown) {
  RecordingFiles files;
  files.folders = {"C:\\Users"};
  // C:\Users exists, so the chain starts below it with three folders, parents first and each
  // without a trailing backslash.
  ForceDirectory(files, "C:\\Users\\Ann\\Start Menu\\Programs\\");
  EXPECT_EQ(files.made, (std::vector<std::string>{"C:\\Users\\Ann", "C:\\Users\\Ann\\Start Menu",
                                                   "C:\\Users\\Ann\\Start Menu\\Programs"}));
}

TEST(ForceDirectoryTest, LeavesBareDrivesAndExistingFoldersAlone) {
  RecordingFiles files;
  files.folders = {"C:\\Cards"};
  // Except for C:\Cards none of these is in the set, yet a bare drive, a lone backslash or an
  // empty path must never reach MakeFolder.
  for (const char* path : {"", "C:", "C:\\", "\\", "C:\\Cards", "C:\\Cards\\"}) {
    ForceDirectory(files, path);
  }
  EXPECT_TRUE(files.made.empty());
}

TEST(ForceDirectoryTest, BuildsARelativeChain) {
  RecordingFiles files;
  ForceDirectory(files, "Cards\\New");
  EXPECT_EQ(files.made, (std::vector<std::string>{"Cards", "Cards\\New"}));
}

// A shell that hands out the given text for every folder.
class FixedShell : public ShellServices {
 public:
  explicit FixedShell(std::string path) : path_(std::move(path)) {}
  // Reports success even when the text is empty, which leaves it to the caller to judge whether
  // there is a folder.
  bool FolderPath(ShellFolder, std::string& path) override {
    path = path_;
    return true;
  }
  bool Open(const std::string&, const std::string&, const std::string&) override { return false; }

 private:
  std::string path_;
};

class FixedShellDesktop : public HeadlessPlatform {
 public:
  explicit FixedShellDesktop(std::string path) : shell_(std::move(path)) {}
  ShellServices& Shell() override { return shell_; }

 private:
  FixedShell shell_;
};

TEST(SpecialFolderTest, ABareBackslashIsNoFolder) {
  // The empty text becomes "\" and is rejected; path is cleared, so the stale value cannot be
  // mistaken for a result.
  FixedShellDesktop empty("");
  std::string path = "stale";
  EXPECT_FALSE(SpecialFolder(empty, ShellFolder::Desktop, path));
  EXPECT_EQ(path, "");
  EXPECT_EQ(MakerFolder(empty, "Vellumios\\"), "");

  FixedShellDesktop drive("D:");
  EXPECT_TRUE(SpecialFolder(drive, ShellFolder::Desktop, path));
  EXPECT_EQ(path, "D:\\");
}

class SpecialFolderPathTest : public ::testing::Test {
 protected:
  // Without a root the headless shell knows no folders and the lookups fail, as the last test
  // shows.
  SpecialFolderPathTest() { desktop.HeadlessShellServices().SetFolderRoot(folder.Path()); }

  ScratchFolder folder;
  HeadlessPlatform desktop;
};

TEST_F(SpecialFolderPathTest, TheDesktopLiesUnderTheChosenRoot) {
  std::string path;
  ASSERT_TRUE(SpecialFolderPath(desktop, ShellFolder::Desktop, "", true, path));
  EXPECT_EQ(path.back(), '\\');
  // Appending "" adds a trailing separator, to match the one that path ends with.
  EXPECT_EQ(fs::path(NativePath(path)), fs::path(folder.Path()) / "Desktop" / "");
}

TEST_F(SpecialFolderPathTest, SubFoldersAreCreatedOnlyWhenAsked) {
  std::string path;
  ASSERT_TRUE(SpecialFolderPath(desktop, ShellFolder::Desktop, "Cards\\2024", false, path));
  // "Cards\2024\" is 11 characters long; the trailing backslash is added although the request had
  // none.
  EXPECT_EQ(path.substr(path.size() - 11), "Cards\\2024\\");
  EXPECT_FALSE(desktop.Files().IsDirectory(path));

  ASSERT_TRUE(SpecialFolderPath(desktop, ShellFolder::Desktop, "Cards\\2024", true, path));
  EXPECT_TRUE(desktop.Files().IsDirectory(path));
}

TEST_F(SpecialFolderPathTest, TheMakerFolderLiesInTheStartMenusPrograms) {
  std::string programs;
  ASSERT_TRUE(SpecialFolder(desktop, ShellFolder::Programs, programs));
  const std::string copies = MakerFolder(desktop, kCardCopiesSubFolder);
  EXPECT_EQ(copies, programs + "Merrowind Studios\\Vellumios\\");
  // MakerFolder creates the folder as well as naming it, with no flag to ask for that.
  EXPECT_TRUE(desktop.Files().IsDirectory(copies));
  EXPECT_EQ(MakerFolder(desktop), programs + "Merrowind Studios\\");
}

TEST(MakerFolderTest, EmptyWhenTheShellKnowsNoFolders) {
  HeadlessPlatform desktop;
  std::string path;
  EXPECT_FALSE(SpecialFolderPath(desktop, ShellFolder::Desktop, "", true, path));
  EXPECT_EQ(MakerFolder(desktop, "Vellumios\\"), "");
}

}  // namespace
}  // namespace platform::headless
