#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "i18n/translation.h"
#include "tests/i18n/language_fixtures.h"

namespace i18n {
namespace {

using testing::MakeTable;

struct TranslationCase {
  const char* text;
  const char* shown;
};

void PrintTo(const TranslationCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class TranslationTest : public ::testing::TestWithParam<TranslationCase> {
 protected:
  static const TLanguage& Table() {
    static const std::unique_ptr<TLanguage> table = MakeTable({
        {"Play", "Abspielen"},
        {"About", "Info"},
        {"Exit", "Salir"},
        {"Full Screen", "Vollbild"},
        {"File not found", "Datei fehlt"},
        {"menu", "MEN\xDC"},
        {"...", "\x85"},
    });
    return *table;
  }
};

TEST_P(TranslationTest, LineByLine) { EXPECT_EQ(TranslateWith(&Table(), GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Rules, TranslationTest,
    ::testing::Values(
        TranslationCase{"Play", "Abspielen"},
        TranslationCase{"play", "Abspielen"},    // the lookup ignores case,
        TranslationCase{"menu", "MEN\xDC"},      // the translation is shown as stored
        TranslationCase{"Stop", "Stop"},         // not in the table
        // Tails of spaces, commas and full stops come back after the translation.
        TranslationCase{"About...", "Info..."},
        TranslationCase{"Play, . ", "Abspielen, . "},
        TranslationCase{"...", "\x85"},          // nothing but tail: looked up whole
        TranslationCase{". .", ". ."},
        // The accelerator goes before the first matching letter of the translation.
        TranslationCase{"&Play", "Abs&pielen"},
        TranslationCase{"&Full Screen", "Vollbild"},  // no "f" in "Vollbild": no "&"
        TranslationCase{"&Exit", "Salir"},
        TranslationCase{"Pl&ay", "&Abspielen"},
        TranslationCase{"Sto&p", "Sto&p"},
        TranslationCase{"Play&", "Abspielen"},
        TranslationCase{"Save && Exit", "Save & Exit"},
        TranslationCase{"&About...", "Info..."},
        // Lines are translated one by one and joined by CR LF.
        TranslationCase{"File not found\rPlay", "Datei fehlt\r\nAbspielen"},
        TranslationCase{"Play\nExit.\r\nAbout", "Abspielen\r\nSalir.\r\nInfo"},
        TranslationCase{"Play\r\n", "Abspielen"},
        TranslationCase{"Play\n\nExit", "Abspielen\r\n\r\nSalir"},
        TranslationCase{"\r\r", "\r\n"},
        TranslationCase{"", ""}));

TEST(TranslateWithoutTableTest, TextsStayEnglishWithLineBreaksMadeCrLf) {
  EXPECT_EQ(TranslateWith(nullptr, "A program exists with that name\rUse another"),
            "A program exists with that name\r\nUse another");
  EXPECT_EQ(TranslateWith(nullptr, "E&xit..."), "E&xit...");
  EXPECT_EQ(TranslateWith(nullptr, "\n"), "");
}

TEST(IndexOfTextTest, FirstEqualEntryIgnoringCaseOfAToZ) {
  auto table = MakeTable({{"", "nothing"}, {"Play", "first"}, {"PLAY", "second"}, {"\xE9t\xE9", "summer"}});
  EXPECT_EQ(table->IndexOfText("pLaY"), 1);
  EXPECT_EQ(table->IndexOfText(""), -1) << "an empty source never matches";
  EXPECT_EQ(table->IndexOfText("Pla"), -1);
  EXPECT_EQ(table->IndexOfText("\xE9T\xE9"), 3);
  EXPECT_EQ(table->IndexOfText("\xC9T\xC9"), -1) << "only A-Z and a-z are folded";
}

}  // namespace
}  // namespace i18n
