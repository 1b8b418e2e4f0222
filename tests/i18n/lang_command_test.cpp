/*
 * Runs the lang command in-process through RunLang and checks its exit code, its two output
 * streams and the file it builds. Build writes a table into a scratch folder and passes it to Run
 * with the output path, and the result is then read back with TLanguage or with the dump
 * subcommand. Run empties both streams first, so they hold the text of the latest command only.
 */
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "i18n/language.h"
#include "platform/card_files.h"
#include "tests/platform/platform_test_files.h"
#include "tools/commands/commands.h"

namespace tools {
namespace {

using platform::headless::ScratchFolder;

class LangCommandTest : public ::testing::Test {
 protected:
  int Run(const Arguments& arguments) {
    out.str("");
    err.str("");
    return RunLang(arguments, out, err);
  }
  // Returns the exit code, so a test can go straight on to err or to the file at output(). The
  // extra arguments go last, after -o and its path.
  int Build(const std::string& table, const Arguments& extra = {}) {
    Arguments arguments = {"build", folder.Write("table.tsv", table), "-o", output()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Run(arguments);
  }
  std::string output() const { return folder.Path() + "/language.llf"; }

  ScratchFolder folder;
  std::ostringstream out, err;
};

TEST_F(LangCommandTest, BuildsAFileThePlayerReads) {
  // The table mixes a UTF-8 byte order mark, CRLF and LF line ends, an empty line and a second
  // tab. The literal is split before "ber" because b and e are hex digits and would otherwise join
  // the escape.
  ASSERT_EQ(Build("\xEF\xBB\xBFPlay\tAbspielen\r\n\r\nAbout\t\xC3\x9C" "ber\nExit\tBeenden\tjetzt\n",
                  {"--name", "Deutsch"}),
            0)
      << err.str();
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile(platform::DiskFiles(), output(), bytes), platform::FileReadResult::Read);
  auto table = std::make_unique<i18n::TLanguage>();
  document::MemoryStream stream(bytes);
  ASSERT_TRUE(table->ReadLanguageStream(stream));
  EXPECT_EQ(table->LanguageName(), "Deutsch");
  // The byte order mark and the empty line add no entry. Only the first tab separates, so the
  // second one on the last line stays in the translation.
  ASSERT_EQ(table->Count(), 3);
  EXPECT_EQ(table->Translation(1), "\xDC" "ber") << "stored in Windows-1252";
  EXPECT_EQ(table->Translation(2), "Beenden\tjetzt");
}

TEST_F(LangCommandTest, DumpListsTheEntries) {
  // The umlaut goes in as UTF-8, is stored as the single byte DC and has to come out of the dump
  // as UTF-8 again.
  ASSERT_EQ(Build("Play\tAbspielen\nAbout\t\xC3\x9C" "ber\n", {"--name", "Deutsch"}), 0) << err.str();
  ASSERT_EQ(Run({"dump", output()}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "{\n"
            "  \"language\": \"Deutsch\",\n"
            "  \"entries\": [\n"
            "    {\n"
            "      \"text\": \"Play\",\n"
            "      \"translation\": \"Abspielen\"\n"
            "    },\n"
            "    {\n"
            "      \"text\": \"About\",\n"
            "      \"translation\": \"\xC3\x9C" "ber\"\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

TEST_F(LangCommandTest, RefusesLinesThePlayerCouldNotUse) {
  struct Case {
    std::string table;
    std::string error;
  };
  // PLAY counts as a repeat of Play, so texts are compared without regard to case. The snowman is
  // valid UTF-8 but has no Windows-1252 byte, while a lone C3 is a sequence that breaks off, hence
  // two different messages.
  for (const Case& c : {
           Case{"Play\tAbspielen\nStop Anhalten\n", "table.tsv:2: no tab between the text and its translation"},
           Case{"\tleer\n", "table.tsv:1: empty text or translation"},
           Case{"Play\t\n", "table.tsv:1: empty text or translation"},
           Case{"E&xit\tBeenden\n", "leave out the \"&\""},
           Case{"About...\tInfo...\n", "leave out trailing spaces"},
           Case{"Play\tAbspielen\nPLAY\tSpielen\n", "table.tsv:2: \"PLAY\" is already in the table"},
           Case{"Play\t\xE2\x98\x83\n", "Windows-1252 lacks"},
           Case{"Play\t\xC3\n", "not UTF-8"},
       }) {
    EXPECT_EQ(Build(c.table), 1) << c.table;
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
  }
}

TEST_F(LangCommandTest, RefusesMoreEntriesThanTheTableHolds) {
  std::string table;
  // The <= makes 4001 lines, so the last one is the first too many and its number appears in the
  // message.
  for (int i = 0; i <= i18n::TLanguage::kMaxEntries; ++i) table += "Text " + std::to_string(i) + "\tT\n";
  EXPECT_EQ(Build(table), 1);
  EXPECT_NE(err.str().find("table.tsv:4001: more than 4000 entries"), std::string::npos) << err.str();
}

// Besides a file of the wrong kind, a missing one has to give exit code 1 as well.
TEST_F(LangCommandTest, DumpRefusesWhatIsNoLanguageFile) {
  EXPECT_EQ(Run({"dump", folder.Write("card.exe", "MZ not a language file")}), 1);
  EXPECT_NE(err.str().find("not a language file (Unsupported format)"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"dump", folder.Path() + "/missing.llf"}), 1);
}

TEST_F(LangCommandTest, ArgumentErrors) {
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(Run({"translate"}), 1);
  EXPECT_EQ(Run({"build", "table.tsv"}), 1);
  EXPECT_NE(err.str().find("needs a TABLE.tsv and -o OUT"), std::string::npos);
  EXPECT_EQ(Run({"build", "table.tsv", "-o"}), 1);
  EXPECT_EQ(Run({"dump"}), 1);
  // Help that was asked for counts as success and goes to out, while the usage error checked above
  // goes to err with code 1.
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("usage: vellumio-card lang build"), std::string::npos);
}

}  // namespace
}  // namespace tools
