/*
 * Checks the headless shell, file system and card cursor against real files in a scratch folder.
 * Paths with backslashes are accepted and mapped to the host system, and file attributes follow
 * Windows rules even where the host has none. Shell hand-offs are only recorded. Each test gets
 * its own desktop and folder, so attributes, records and the cursor state do not carry over.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform_test_files.h"

namespace platform::headless {
namespace {

namespace fs = std::filesystem;

class ShellAndFilesTest : public ::testing::Test {
 protected:
  HeadlessPlatform desktop;
  ScratchFolder folder;
};

TEST_F(ShellAndFilesTest, SpecialFoldersLieUnderTheChosenRoot) {
  std::string path;
  // Without a root there is no place for special folders, so the lookup fails until SetFolderRoot
  // has been called.
  EXPECT_FALSE(desktop.Shell().FolderPath(ShellFolder::Desktop, path));

  desktop.HeadlessShellServices().SetFolderRoot(folder.Path());
  ASSERT_TRUE(desktop.Shell().FolderPath(ShellFolder::Desktop, path));
  EXPECT_EQ(fs::path(path), fs::path(folder.Path()) / "Desktop");
  // Asking for the path also leaves the folder in place, since nothing in this test creates it.
  EXPECT_TRUE(fs::is_directory(path));
  ASSERT_TRUE(desktop.Shell().FolderPath(ShellFolder::Programs, path));
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder.Path()));
  EXPECT_TRUE(desktop.Files().IsDirectory(path));
}

TEST_F(ShellAndFilesTest, HandOffsAreRecordedNotCarriedOut) {
  EXPECT_TRUE(desktop.Shell().Open("http://example.org/card", "", "http:"));
  // The failure setting affects only the result: the second hand-off returns false but is recorded
  // like the first.
  desktop.HeadlessShellServices().SetOpenSucceeds(false);
  EXPECT_FALSE(desktop.Shell().Open("C:\\readme.txt", "-x", "C:\\"));
  const auto& handOffs = desktop.HeadlessShellServices().HandOffs();
  ASSERT_EQ(handOffs.size(), 2u);
  EXPECT_EQ(handOffs[0].target, "http://example.org/card");
  EXPECT_EQ(handOffs[0].workingFolder, "http:");
  EXPECT_EQ(handOffs[1].parameters, "-x");
}

TEST_F(ShellAndFilesTest, WindowsStylePathsWorkOnTheRealFileSystem) {
  FileSystem& files = desktop.Files();
  const std::string base = folder.Path();
  EXPECT_TRUE(files.MakeFolder(base + "\\Maker"));
  EXPECT_FALSE(files.MakeFolder(base + "\\Missing\\Child"));  // one level at a time
  EXPECT_TRUE(files.IsDirectory(base + "\\Maker\\"));
  // FileExists is about files only, so it is false for a folder that IsDirectory accepts.
  EXPECT_FALSE(files.FileExists(base + "\\Maker"));

  const std::string file = base + "\\Maker\\card.exe";
  ASSERT_TRUE(files.WriteWholeFile(file, {'M', 'Z', 0, 1}));
  EXPECT_TRUE(files.FileExists(file));
  EXPECT_EQ(files.Attributes(file), file_attribute::kArchive);

  auto reader = files.OpenForReading(file);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Size(), 4u);
  uint8_t bytes[8] = {};
  // The file has 4 bytes, so reading 8 from offset 2 gives a short count of 2, and bytes[1] is the
  // file's last byte, 1. Reading at offset 4, the very end, gives 0.
  EXPECT_EQ(reader->ReadAt(2, bytes, sizeof bytes), 2u);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(reader->ReadAt(4, bytes, 1), 0u);
  EXPECT_EQ(files.OpenForReading(base + "\\nothing"), nullptr);
}

TEST_F(ShellAndFilesTest, ReadOnlyFilesResistUntilTheirAttributesAreCleared) {
  FileSystem& files = desktop.Files();
  const std::string file = folder.Write("locked.tmp", "x");
  ASSERT_TRUE(files.SetAttributes(file, file_attribute::kReadOnly));
  EXPECT_EQ(files.Attributes(file) & file_attribute::kReadOnly, file_attribute::kReadOnly);
  // POSIX systems let a read-only file be deleted when its folder is writable, so this refusal
  // cannot be left to the host.
  EXPECT_FALSE(files.RemoveFile(file));
  EXPECT_FALSE(files.WriteWholeFile(file, {'y'}));
  EXPECT_TRUE(files.FileExists(file));

  ASSERT_TRUE(files.SetAttributes(file, 0));
  EXPECT_TRUE(files.RemoveFile(file));
  // A missing file reports kInvalid, which keeps it apart from an existing file whose attributes
  // are all clear.
  EXPECT_EQ(files.Attributes(file), file_attribute::kInvalid);
  EXPECT_FALSE(files.RemoveFile(file));
  EXPECT_FALSE(files.RemoveFile(folder.Path()));  // folders are not files
}

TEST_F(ShellAndFilesTest, CardCursorSlot) {
  EXPECT_EQ(desktop.CardCursor().kind, CardCursorState::Kind::Hand);
  // The length is explicit because the data begins with a zero byte and would otherwise be an
  // empty string.
  const std::string cursor = folder.Write("card.cur", std::string("\0\0\2\0\1\0", 6));
  EXPECT_TRUE(desktop.LoadCardCursor(cursor));
  EXPECT_EQ(desktop.CardCursor().kind, CardCursorState::Kind::Custom);
  EXPECT_EQ(desktop.CardCursor().path, cursor);

  // A failed load does not keep the earlier cursor: the slot becomes Empty, and only
  // UseHandForCardCursor brings the hand back.
  EXPECT_FALSE(desktop.LoadCardCursor(folder.Write("bad.cur", "not a cursor")));
  EXPECT_EQ(desktop.CardCursor().kind, CardCursorState::Kind::Empty);
  EXPECT_FALSE(desktop.LoadCardCursor(folder.Path() + "/missing.cur"));

  desktop.UseHandForCardCursor();
  EXPECT_EQ(desktop.CardCursor().kind, CardCursorState::Kind::Hand);
}

}  // namespace
}  // namespace platform::headless
