/*
 * Checks how TLanguage reads and writes its component stream, in which source texts and
 * translations are scrambled with two separate keys. The helpers build streams from single items
 * upwards: ItemStream, DefaultItem, then a StreamBuilder for the file around them, and Read loads
 * the bytes into a new table. Two kinds of damage are kept apart: a bad item inside the list ends
 * the list but keeps what came before, while damage to the file around it makes the read fail and
 * leaves an empty English table.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "document/component_stream.h"
#include "document/scrambler.h"
#include "i18n/language.h"
#include "i18n/language_item.h"
#include "i18n/language_keys.h"
#include "tests/i18n/language_fixtures.h"
#include "tests/i18n/stream_builder.h"
#include "document/card_signature.h"

namespace i18n {
namespace {

using document::MemoryStream;
using document::Scramble;
using document::ScrambleMode;
using testing::LanguageFileBytes;
using testing::MakeTable;
using testing::StreamBuilder;

// Takes texts that are scrambled already, so a test can choose the keys. Each item is a complete
// component stream with its own signature, and a list is simply several of them joined.
std::string ItemStream(std::string_view scrambledSource, std::string_view scrambledTranslation) {
  TLI item;
  item.X = scrambledSource;
  item.Y = scrambledTranslation;
  MemoryStream stream;
  document::WriteComponentStream(stream, item);
  return stream.Data();
}

// An entry as the default keys store it.
std::string DefaultItem(std::string_view source, std::string_view translation) {
  return ItemStream(Scramble(source, kDefaultKeyA, ScrambleMode::Add),
                    Scramble(translation, kDefaultKeyB, ScrambleMode::Add));
}

// Returns the table even when reading failed, so a test can look at LastError and at what is left
// in it. The outcome goes to read when that is given.
std::unique_ptr<TLanguage> Read(const std::string& bytes, bool* read = nullptr) {
  auto table = std::make_unique<TLanguage>();
  MemoryStream stream{std::string(bytes)};
  bool result = table->ReadLanguageStream(stream);
  if (read) *read = result;
  return table;
}

// The state of a table without a language: no entries and the built-in name.
void ExpectEnglish(const TLanguage& table) {
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.LanguageName(), "English");
}

TEST(LanguageFileTest, AWrittenTableReadsBackTheSame) {
  auto table = MakeTable({{"Play", "Abspielen"}, {"About", "\xDC" "ber"}, {"Exit", "Beenden"}}, "Deutsch");
  const std::string bytes = LanguageFileBytes(*table);
  EXPECT_EQ(bytes.substr(0, 4), document::StreamSignature());
  EXPECT_EQ(bytes.find("Abspielen"), std::string::npos) << "entries are stored scrambled";

  bool read = false;
  auto again = Read(bytes, &read);
  ASSERT_TRUE(read) << again->LastError();
  EXPECT_EQ(again->LanguageName(), "Deutsch");
  ASSERT_EQ(again->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(again->Source(i), table->Source(i));
    EXPECT_EQ(again->Translation(i), table->Translation(i));
  }
  // Writing the table again must give identical bytes, so nothing is lost or reordered between
  // reading and writing.
  EXPECT_EQ(LanguageFileBytes(*again), bytes);
}

TEST(LanguageFileTest, AFilesOwnKeysReadItsEntries) {
  const std::string keyA = "own key A";
  const std::string keyB = "own key B";
  // The file carries its keys itself, scrambled in Subtract mode with kKeyC and kKeyD, while the
  // entries use those keys in Add mode. Reading therefore has to recover the keys before it can
  // unscramble an entry.
  const std::string bytes =
      StreamBuilder()
          .Header()
          .Text("pC", "Fran\xE7" "ais")
          .Text("pA", Scramble(keyA, kKeyC, ScrambleMode::Subtract))
          .Text("pB", Scramble(keyB, kKeyD, ScrambleMode::Subtract))
          .LongText("pI", ItemStream(Scramble("Play", keyA, ScrambleMode::Add),
                                     Scramble("Jouer", keyB, ScrambleMode::Add)))
          .End()
          .Bytes();
  bool read = false;
  auto table = Read(bytes, &read);
  ASSERT_TRUE(read) << table->LastError();
  EXPECT_EQ(table->LanguageName(), "Fran\xE7" "ais");
  ASSERT_EQ(table->Count(), 1);
  EXPECT_EQ(table->Source(0), "Play");
  EXPECT_EQ(table->Translation(0), "Jouer");

  table->ResetLanguage();
  // Looks for the stored form of key A, since the plain key would not appear in the file in any
  // case.
  EXPECT_EQ(LanguageFileBytes(*table).find(Scramble(keyA, kKeyC, ScrambleMode::Subtract)), std::string::npos)
      << "a reset brings the default keys back";
}

TEST(LanguageFileTest, EmptyKeysReadAndWriteBackTheSameEntries) {
  // An empty key scrambles as the general default, which is not the table's default key.
  const std::string bytes =
      StreamBuilder()
          .Header()
          .Text("pA", "")
          .Text("pB", "")
          .LongText("pI", ItemStream(Scramble("Play", document::kDefaultScrambleKey, ScrambleMode::Add),
                                     Scramble("Jouer", document::kDefaultScrambleKey, ScrambleMode::Add)))
          .End()
          .Bytes();
  bool read = false;
  auto table = Read(bytes, &read);
  ASSERT_TRUE(read) << table->LastError();
  ASSERT_EQ(table->Count(), 1);
  EXPECT_EQ(table->Source(0), "Play");
  EXPECT_EQ(table->Translation(0), "Jouer");

  // The second round goes through the writer, which shows that the keys it stores still match the
  // ones it scrambles the entries with.
  auto again = Read(LanguageFileBytes(*table), &read);
  ASSERT_TRUE(read) << again->LastError();
  ASSERT_EQ(again->Count(), 1);
  EXPECT_EQ(again->Source(0), "Play");
  EXPECT_EQ(again->Translation(0), "Jouer");
}

TEST(LanguageFileTest, AtMost4000EntriesAreRead) {
  std::string items;
  // Produces 4001 items, numbered from 0. The last one kept is therefore "Text 3999", and the item
  // after it is dropped without an error.
  for (int i = 0; i <= TLanguage::kMaxEntries; ++i) items += DefaultItem("Text " + std::to_string(i), "T");
  auto table = Read(StreamBuilder().Header().LongText("pI", items).End().Bytes());
  ASSERT_EQ(table->Count(), TLanguage::kMaxEntries);
  EXPECT_EQ(table->Source(TLanguage::kMaxEntries - 1), "Text 3999");
  // The limit holds for adding by hand too, not just for reading.
  EXPECT_FALSE(table->AddEntry("more", "mehr"));
}

TEST(LanguageFileTest, DamageInsideTheEntriesKeepsTheEntriesBeforeIt) {
  const std::string good = DefaultItem("Play", "Abspielen") + DefaultItem("Stop", "Anhalten");
  const std::string third = DefaultItem("Exit", "Beenden");
  // The three kinds of damage are an item that lacks its last 3 bytes, one with another signature
  // and bytes that are no item at all.
  for (const std::string& damaged : {third.substr(0, third.size() - 3), "TPF1" + third.substr(4),
                                     std::string("junk")}) {
    bool read = false;
    // An intact item follows the damage, yet the count below must stay at 2: reading stops at the
    // first bad item and does not search for the next good one. The list's stated length is right,
    // so the file as a whole still reads successfully.
    auto table = Read(StreamBuilder().Header().Text("pC", "Deutsch").LongText("pI", good + damaged + third).End().Bytes(),
                      &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(table->LanguageName(), "Deutsch");
    ASSERT_EQ(table->Count(), 2);
    EXPECT_EQ(table->Translation(1), "Anhalten");
  }
}

TEST(LanguageFileTest, AnEntryWithoutATranslationHasAnEmptyOne) {
  // Only X is filled, and the item comes after a complete one. A value carried over from that item
  // would show up as "Abspielen".
  TLI withoutTranslation;
  withoutTranslation.X = Scramble("Stop", kDefaultKeyA, ScrambleMode::Add);
  MemoryStream item;
  document::WriteComponentStream(item, withoutTranslation);
  auto table = Read(StreamBuilder().Header().LongText("pI", DefaultItem("Play", "Abspielen") + item.Data()).End().Bytes());
  ASSERT_EQ(table->Count(), 2);
  EXPECT_EQ(table->Source(1), "Stop");
  EXPECT_EQ(table->Translation(1), "") << "not the translation of the entry before";
}

struct DamagedFile {
  const char* what;
  std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// its raw bytes.
void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.what; }

class DamagedLanguageFileTest : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedLanguageFileTest, LeavesTheEnglishTable) {
  auto table = std::make_unique<TLanguage>();
  // A table that was filled before must not keep anything either.
  table->AddEntry("Play", "Abspielen");
  // The stream gets its own copy of the bytes, as the parameter is const.
  MemoryStream stream{std::string(GetParam().bytes)};
  EXPECT_FALSE(table->ReadLanguageStream(stream));
  EXPECT_EQ(table->LastError(), kUnsupportedFormat);
  ExpectEnglish(*table);
  // Looking up the old text has to fail too, so that no entry from before the read can still be
  // found.
  EXPECT_EQ(table->IndexOfText("Play"), -1);
}

std::string Entries() { return DefaultItem("Play", "Abspielen") + DefaultItem("Stop", "Anhalten"); }

// The intact file that several cases below cut or alter, so each of those differs from a readable
// file in one respect.
std::string GoodFile() { return StreamBuilder().Header().Text("pC", "Deutsch").LongText("pI", Entries()).End().Bytes(); }

// The Raw pieces spell out a property by hand: the name's length, the name, a type byte and the
// value. After type 6 comes a length byte, so FF claims 255 bytes where 7 follow, and 3 takes
// "Deu" and leaves "tsch" to be read as the next property. Entries().size() - 5 likewise leaves
// five bytes of the list over. The count 0xFFFFFFF0 would wrap around if 16 or more were added to
// it in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLanguageFileTest,
    ::testing::Values(
        DamagedFile{"empty", ""},
        DamagedFile{"signature only", document::StreamSignature()},
        DamagedFile{"wrong signature", "TPF1" + GoodFile().substr(4)},
        DamagedFile{"a card's identity record", StreamBuilder().Header("TComponentString").Text("X", "Vellumio").End().Bytes()},
        DamagedFile{"cut in the name", GoodFile().substr(0, 20)},
        DamagedFile{"cut in the entries", GoodFile().substr(0, GoodFile().size() - 30)},
        DamagedFile{"cut before the list ends", GoodFile().substr(0, GoodFile().size() - 1)},
        DamagedFile{"text longer than the file", StreamBuilder().Header().Raw("\x02pC\x06\xFF" "Deutsch").Bytes()},
        DamagedFile{"entries longer than the file", StreamBuilder().Header().LongText("pI", Entries(), Entries().size() + 1).End().Bytes()},
        DamagedFile{"huge entries count", StreamBuilder().Header().LongText("pI", Entries(), 0xFFFFFFF0u).End().Bytes()},
        DamagedFile{"entries shorter than their list",
                    StreamBuilder().Header().LongText("pI", Entries(), Entries().size() - 5).End().Bytes()},
        DamagedFile{"name shorter than its text",
                    StreamBuilder().Header().Raw("\x02pC\x06\x03" "Deutsch").Raw(std::string(2, '\0')).Bytes()},
        DamagedFile{"unknown property", StreamBuilder().Header().Text("pZ", "?").End().Bytes()},
        DamagedFile{"number where a text belongs", StreamBuilder().Header().Raw("\x02pC\x04\x01\x02\x03\x04").End().Bytes()},
        DamagedFile{"child component", StreamBuilder().Header().Raw(std::string(1, '\0')).Raw(StreamBuilder().Header("TLI").End().Bytes()).Raw(std::string(1, '\0')).Bytes()}));

}  // namespace
}  // namespace i18n
