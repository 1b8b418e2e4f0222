/*
 * Checks the web command, which turns a card file into one HTML page, and the functions that fill
 * the page template. The fixture gives each test its own folder with a picture and a manifest,
 * from which MakeCard builds a real card through the make command; Run then passes arguments to
 * the web command and returns its status and error text. Failing runs must also leave no page
 * behind. The CardPage tests call the page functions directly on strings, so they need no card
 * file, and only the last test needs the web build.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "gfx/bmp_writer.h"
#include "page/card_page.h"
#include "tests/tools/carried_card.h"
#include "tests/tools/command_run.h"
#include "tools/commands/commands.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when the function returns. Binary mode keeps line ends as they are.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The page template as the web build gets it, engine placeholders still open.
std::string PageTemplate() {
  // Read from the source tree, so the tests that use it run without a web build.
  return ReadFile(fs::path(VELLUMIO_SOURCE_DIR) / "page" / "page_template.html");
}

class WebCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders.
    folder = fs::temp_directory_path() / ("web_command_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    gfx::Bitmap bitmap(40, 30, 0x4080C0);
    std::string bmp, error;
    gfx::WriteBmp(bitmap, bmp, error);
    WriteFile(folder / "picture.bmp", bmp);
    WriteFile(folder / "manifest.json", R"({"picture": "picture.bmp", "message": "Hello"})");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Returns the exit status. The error text is handed over only if asked for, and the normal
  // output is dropped.
  int Run(const Arguments& arguments, std::string* errors = nullptr) {
    std::ostringstream out, err;
    const int status = RunWeb(arguments, out, err);
    if (errors) *errors = err.str();
    return status;
  }
  std::string MakeCard() {
    std::ostringstream out, err;
    const std::string card = (folder / "card.exe").string();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_EQ(RunMake({(folder / "manifest.json").string(), "-o", card}, out, err), 0) << err.str();
    return card;
  }
  // Only the path: the file exists once a run has written it, which is what the failure tests look
  // for.
  std::string Page() const { return (folder / "card.html").string(); }

  fs::path folder;
};

// The card is a valid one, so each failure comes from the arguments. All cases share one output
// path, so a page written by any of them would show up in its check.
TEST_F(WebCommand, ArgumentMistakesWriteNothing) {
  const std::string card = MakeCard();
  struct Case {
    Arguments arguments;
    std::string error;
  };
  const Case cases[] = {
      {{}, "web needs a CARD and -o OUT.html"},
      {{card}, "web needs a CARD and -o OUT.html"},
      {{"-o", Page()}, "web needs a CARD and -o OUT.html"},
      {{card, card, "-o", Page()}, "unexpected"},
      {{card, "-o"}, "-o needs a file name"},
      {{card, "-o", Page(), "--language"}, "--language needs a file name"},
      {{card, "-o", Page(), "--colour", "red"}, "unexpected argument \"--colour\""},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Run(c.arguments, &err), 1);
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(Page()));
  }
}

// The last two cases pair a good card with a bad or missing language file, so the language must be
// checked before the page is written.
TEST_F(WebCommand, WhatIsNoCardGivesItsErrorTextAndWritesNothing) {
  const std::string card = MakeCard();
  WriteFile(folder / "notes.txt", "just some text, no card here");
  WriteFile(folder / "bad.llf", "not a language file");
  struct Case {
    Arguments arguments;
    std::string error;
  };
  const Case cases[] = {
      {{(folder / "notes.txt").string(), "-o", Page()}, "notes.txt: Unknown format"},
      {{(folder / "missing.exe").string(), "-o", Page()}, "missing.exe: "},
      {{card, "-o", Page(), "--language", (folder / "bad.llf").string()}, "bad.llf: not a language file"},
      {{card, "-o", Page(), "--language", (folder / "missing.llf").string()}, "cannot read"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Run(c.arguments, &err), 1);
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(Page()));
  }
}

TEST(CardPage, HoldsTheCardTheLanguageAndAPolicyWithoutNetwork) {
  card_page::CardPageParts parts;
  // Each byte outside the accepted characters becomes an underscore. In UTF-8 the two German
  // letters take two bytes each, hence four underscores in a row, and the angle brackets give one
  // each. The title also loses the ".exe".
  parts.cardName = "Grüße <1>.exe";
  // The literal is split so that the "ca" of "card" is not read as part of the hex escape. The
  // length 14 is 4 bytes plus 10, and keeps the zero byte.
  parts.card = std::string("MZ\0\x01" "card block", 14);
  parts.language = "LLF";
  parts.sound = "MP3";
  std::string page, error;
  ASSERT_TRUE(card_page::MakeCardPage(PageTemplate(), parts, page, error)) << error;

  EXPECT_NE(page.find("id=\"card-data\" data-name=\"Gr____e _1_.exe\">"), std::string::npos);
  EXPECT_EQ(CarriedCard(page), parts.card);
  EXPECT_NE(page.find("id=\"language-data\">" + card_page::Base64("LLF") + "<"), std::string::npos);
  EXPECT_NE(page.find("id=\"sound-data\">" + card_page::Base64("MP3") + "<"), std::string::npos);
  EXPECT_NE(page.find("<title>Gr____e _1_</title>"), std::string::npos);
  const size_t policy = page.find("Content-Security-Policy");
  ASSERT_NE(policy, std::string::npos);
  // Cuts out the text up to the end of the policy's tag, so the searches below do not trip over
  // addresses elsewhere in the page.
  const std::string meta = page.substr(policy, page.find('>', policy) - policy);
  EXPECT_NE(meta.find("default-src 'none'"), std::string::npos);
  // With no connect-src of its own, the policy falls back to default-src 'none' for connections,
  // which forbids them.
  for (const char* opening : {"connect-src", "http:", "https:", "*"}) {
    EXPECT_EQ(meta.find(opening), std::string::npos) << opening;
  }
  for (const char* placeholder : {"@TITLE@", "@CARD_NAME@", "@CARD_DATA@", "@LANGUAGE_DATA@",
                                  "@SOUND_DATA@"}) {
    EXPECT_EQ(page.find(placeholder), std::string::npos) << placeholder;
  }
}

TEST(CardPage, AShellWithoutItsPlaceholdersIsRefused) {
  std::string page, error;
  EXPECT_FALSE(card_page::MakeCardPage("<html>@TITLE@ @CARD_NAME@</html>", {}, page, error));
  // The shell lacks the language and sound placeholders too, but the error names the card data.
  EXPECT_EQ(error, "the page shell has no @CARD_DATA@");
}

TEST(CardPage, Base64AsTheStandardWritesIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
      {std::string("\xFF\x00\xFE", 3), "/wD+"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(card_page::Base64(bytes), text);
}

// With the web build at hand, the whole command: the page holds the card file as it is.
TEST_F(WebCommand, WritesOnePageHoldingTheCard) {
  std::string shell, error;
  // Reading the shell serves only to find out whether the web build is there; the command is then
  // run on its own.
  if (!card_page::ReadPageShell(platform::DiskFiles(), shell, error)) GTEST_SKIP() << error;
  const std::string card = MakeCard();
  std::string err;
  ASSERT_EQ(Run({card, "-o", Page()}, &err), 0) << err;
  const std::string page = ReadFile(Page());
  EXPECT_EQ(CarriedCard(page), ReadFile(card));
  EXPECT_NE(page.find("id=\"engine-wasm\""), std::string::npos);
}

}  // namespace
}  // namespace tools
