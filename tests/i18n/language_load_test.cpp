/*
 * Tests how a translation table is filled from the language file in a desktop's folders, and how
 * long the shared table lives. LanguageLoadTest loads into a table of its own while BusyFiles
 * counts the opens and can refuse the first few, so the attempts and the waits between them can be
 * checked against the simulated clock. The SharedLanguageTest cases go through Translate instead,
 * where one table stays in place until it is released.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "i18n/language.h"
#include "i18n/translation.h"
#include "platform/headless/headless_platform.h"
#include "tests/i18n/language_fixtures.h"
#include "tests/platform/shared_desktop.h"

namespace i18n {
namespace {

using platform::headless::HeadlessFileSystem;
using platform::headless::HeadlessPlatform;
using platform::headless::SharedDesktop;
using testing::InstallLanguageFile;
using testing::LanguageFileBytes;
using testing::MakeTable;

// Another program holds the file open for the first busyOpens attempts to open it.
class BusyFiles : public HeadlessFileSystem {
 public:
  std::unique_ptr<platform::ReadableFile> OpenForReading(const std::string& path) override {
    // Refused opens count too: with busyOpens = 3, opens 1 to 3 return null and the fourth goes
    // through to the headless files.
    ++opens;
    if (opens <= busyOpens) return nullptr;
    return HeadlessFileSystem::OpenForReading(path);
  }

  int busyOpens = 0;
  int opens = 0;
};

class BusyFilesDesktop : public HeadlessPlatform {
 public:
  platform::FileSystem& Files() override { return files; }
  BusyFiles files;
};

class LanguageLoadTest : public ::testing::Test {
 protected:
  HeadlessPlatform& desktop() { return shared.desktop; }
  BusyFiles& files() { return shared.desktop.files; }

  SharedDesktop<BusyFilesDesktop> shared;
  std::unique_ptr<TLanguage> table = std::make_unique<TLanguage>();
};

TEST_F(LanguageLoadTest, TheFileLiesInTheMakersLanguageFolder) {
  const std::string path = TLanguage::LanguageFileName(desktop());
  EXPECT_TRUE(path.ends_with("\\Merrowind Studios\\System\\Critical\\Language\\language.llf")) << path;
  // The last 12 characters are "language.llf", so what remains is the folder with its trailing
  // backslash.
  EXPECT_TRUE(desktop().Files().IsDirectory(path.substr(0, path.size() - 12)));
}

TEST_F(LanguageLoadTest, WithoutAFileTheTableIsEnglish) {
  // This entry is added first to show that a load without a file empties the table and still
  // succeeds.
  table->AddEntry("Play", "Abspielen");
  EXPECT_TRUE(table->LoadLanguage(desktop()));
  EXPECT_EQ(table->Count(), 0);
  EXPECT_EQ(table->LanguageName(), "English");
  EXPECT_EQ(files().opens, 0);
}

TEST_F(LanguageLoadTest, ReadsTheFile) {
  InstallLanguageFile(desktop(), {{"Play", "Abspielen"}});
  ASSERT_TRUE(table->LoadLanguage(desktop()));
  EXPECT_EQ(table->LanguageName(), "Deutsch");
  EXPECT_EQ(table->IndexOfText("play"), 0);
}

TEST_F(LanguageLoadTest, AFileInUseIsTriedAgainEvery20Milliseconds) {
  InstallLanguageFile(desktop(), {{"Play", "Abspielen"}});
  files().busyOpens = 3;
  ASSERT_TRUE(table->LoadLanguage(desktop()));
  EXPECT_EQ(files().opens, 4);
  EXPECT_EQ(desktop().Clock().Now(), 3u * TLanguage::kRetryDelay);
  EXPECT_EQ(table->Count(), 1);
}

TEST_F(LanguageLoadTest, AFileInUseTenTimesLeavesEnglish) {
  InstallLanguageFile(desktop(), {{"Play", "Abspielen"}});
  files().busyOpens = 1000;
  EXPECT_FALSE(table->LoadLanguage(desktop()));
  EXPECT_EQ(files().opens, TLanguage::kLoadAttempts);
  // Waits lie between attempts only, so there is one fewer than there are opens.
  EXPECT_EQ(desktop().Clock().Now(), (TLanguage::kLoadAttempts - 1) * TLanguage::kRetryDelay);
  EXPECT_EQ(table->LastError(), kFileInUse);
  EXPECT_EQ(table->Count(), 0);
  EXPECT_EQ(table->LanguageName(), "English");
}

TEST_F(LanguageLoadTest, ADamagedFileIsNotTriedAgain) {
  std::string bytes = LanguageFileBytes(*MakeTable({{"Play", "Abspielen"}}));
  InstallLanguageFile(desktop(), bytes.substr(0, bytes.size() - 10));
  EXPECT_FALSE(table->LoadLanguage(desktop()));
  EXPECT_EQ(files().opens, 1);
  // A clock still at 0 shows that nothing was waited for: a refused open is worth another try,
  // content that cannot be read is not.
  EXPECT_EQ(desktop().Clock().Now(), 0u);
  EXPECT_EQ(table->LastError(), kUnsupportedFormat);
  EXPECT_EQ(table->Count(), 0);
}

TEST_F(LanguageLoadTest, ReadsFromAnOffset) {
  const std::string bytes = LanguageFileBytes(*MakeTable({{"Play", "Abspielen"}}));
  const std::string path = InstallLanguageFile(desktop(), "MZ junk" + bytes);
  // "MZ junk" is 7 bytes long, so offset 7 is where the table's stream begins.
  EXPECT_TRUE(table->LoadLanguageFile(desktop().Files(), path, 7));
  EXPECT_EQ(table->Count(), 1);
  EXPECT_FALSE(table->LoadLanguageFile(desktop().Files(), path, -3)) << "a negative offset reads from 0";
  EXPECT_EQ(table->Count(), 0);
  // An offset far beyond the end is reported as a bad format, not as a missing file.
  EXPECT_FALSE(table->LoadLanguageFile(desktop().Files(), path, 1 << 20));
  EXPECT_EQ(table->LastError(), kUnsupportedFormat);
  EXPECT_FALSE(table->LoadLanguageFile(desktop().Files(), path + ".missing", 0));
  EXPECT_EQ(table->LastError(), kFileNotFound);
}

TEST(SharedLanguageTest, TranslateReadsTheFileOnFirstUseOnly) {
  SharedDesktop<> shared;
  InstallLanguageFile(shared.desktop, {{"Play", "Abspielen"}});
  EXPECT_EQ(Translate("&Play"), "Abs&pielen");

  // The file changes on disk, but the table already loaded goes on answering until
  // ReleaseSharedInstances drops it.
  InstallLanguageFile(shared.desktop, {{"Play", "Jouer"}});
  EXPECT_EQ(Translate("Play"), "Abspielen");
  platform::ReleaseSharedInstances();
  EXPECT_EQ(Translate("Play"), "Jouer") << "a released table is made afresh";
}

TEST(SharedLanguageTest, WithoutADesktopTextsStayEnglish) {
  platform::SetSharedPlatform(nullptr);
  EXPECT_EQ(Translate("Play\rStop"), "Play\r\nStop");
  ASSERT_NE(Language(), nullptr);
  EXPECT_EQ(Language()->LanguageName(), "English");
  // The table made without a desktop would otherwise still be in place for a later test in the
  // same process.
  ReleaseLanguage();
}

}  // namespace
}  // namespace i18n
