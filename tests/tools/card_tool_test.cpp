/*
 * Tests the card commands from end to end: a JSON manifest and small media files become a card
 * file, which inspect reports on as JSON and extract splits back into files. The CardTool fixture
 * gives a test its own temporary folder holding the media, and its Make writes manifest.json there
 * and runs make with card.exe as the output. Inspect and extract read the card from that same
 * path, so a test has to make a card first, and a second Make replaces the first. The commands run
 * in process, with exit status, output and error text caught in an Outcome.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "gfx/bmp_writer.h"
#include "tests/tools/command_run.h"
#include "tools/commands/commands.h"
#include "tools/executables/sha256.h"
#include "tools/photos/jpeg_encoder.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;


std::string Bmp(int width, int height) {
  gfx::Bitmap bitmap(width, height, 0x4080C0);
  std::string file, error;
  gfx::WriteBmp(bitmap, file, error);
  return file;
}

// ExifJpeg relies on the encoder's layout: the two-byte start marker, then the JFIF header as the
// first segment.
std::string Jpeg(int width, int height) { return EncodeJpeg(gfx::Bitmap(width, height, 0xC08040)); }

// The same JPEG as a camera writes it: an Exif segment where the JFIF header was.
std::string ExifJpeg(int width, int height) {
  std::string jpeg = Jpeg(width, height);
  // A segment's length is stored high byte first and counts its own two bytes but not the marker.
  // The header therefore ends at 4 + length, which is byte 20 for a length of 16.
  size_t app0Length = static_cast<uint8_t>(jpeg[4]) << 8 | static_cast<uint8_t>(jpeg[5]);
  // The length 0x0E is 14: two bytes for itself, six for the Exif name and six x's. The literal is
  // split because "\x0E" would otherwise take the E of Exif as another hex digit, and its size is
  // given because it contains zero bytes.
  std::string exif = std::string("\xFF\xE1\x00\x0E" "Exif\0\0", 10) + std::string(6, 'x');
  return jpeg.substr(0, 2) + exif + jpeg.substr(4 + app0Length);
}

class CardTool : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() /
             ("card_tool_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    WriteFile(folder / "picture.bmp", Bmp(64, 48));
    WriteFile(folder / "about.jpg", Jpeg(32, 16));
    WriteFile(folder / "tune.WAV", "RIFF\x10\0\0\0WAVEfmt tiny");
    // The size is given because the text begins with a zero byte and would otherwise be empty. The
    // round trip test expects these 12 bytes in the report.
    WriteFile(folder / "hand.cur", std::string("\0\0\2\0\1\0cursor", 12));
  }
  void TearDown() override { fs::remove_all(folder); }

  // Writes the manifest beside the media files, which it names without a path. The extra arguments
  // go after the output option, so a test can add options such as --player.
  Outcome Make(const Json& manifest, const Arguments& extra = {}) {
    WriteFile(folder / "manifest.json", manifest.dump());
    Arguments arguments = {(folder / "manifest.json").string(), "-o", Card()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunCommand(RunMake, arguments);
  }
  std::string Card() const { return (folder / "card.exe").string(); }

  fs::path folder;
};

// The message holds an accented letter and a euro sign, both of which Windows-1252 can store. In
// "bands" the outer braces make an array and the inner ones an object, since nlohmann reads a list
// of key and value pairs as an object.
const Json kFullManifest = {
    {"picture", "picture.bmp"},
    {"about", "about.jpg"},
    {"sound", "tune.WAV"},
    {"cursor", "hand.cur"},
    {"message", "Caf\u00e9 \u20ac\r\nsecond line"},
    {"link", "https://example.org/"},
    {"linkColor", 255},
    {"frameStyle", "hope"},
    {"shade", 30},
    {"bands", {{{"inner", 1}, {"outer", 2}, {"width", 3}}}},
    {"messageVisible", true},
    {"messageColor", 0x112233},
    {"messageBkColor", 0x445566},
    {"messageBorder", false},
    {"fullScreen", false},
};

TEST_F(CardTool, MakeInspectExtractRoundTrip) {
  Outcome made = Make(kFullManifest);
  ASSERT_EQ(made.status, 0) << made.err;

  Outcome inspected = RunCommand(RunInspect, {Card()});
  ASSERT_EQ(inspected.status, 0) << inspected.err;
  Json report = Json::parse(inspected.out);
  // Made without a player, the card block starts at the first byte;
  // APlayerKeepsItsPartAndLosesItsOldCard has the other case.
  EXPECT_EQ(report["blockOffset"], 0);
  EXPECT_EQ(report["identity"], "\tLumetta v2\aMerrowind Studios\x04");
  const Json& card = report["card"];
  EXPECT_EQ(card["pMessage"], "Caf\u00e9 \u20ac\r\nsecond line");
  EXPECT_EQ(card["pLink"], "https://example.org/");
  EXPECT_EQ(card["pLinkColor"], 255);
  // The manifest sets neither size nor color, so make fills in this value and the next. A card
  // from an empty manifest gets a size of 50 instead.
  EXPECT_EQ(card["pSize"], 40);
  EXPECT_EQ(card["pColor"], 0xFFFFFF);
  EXPECT_EQ(card["pShade"], 30);
  EXPECT_EQ(card["pSoundType"], 2);
  EXPECT_EQ(card["pMessageVisible"], true);
  EXPECT_EQ(card["pMessageBorder"], false);
  EXPECT_EQ(card["pMessageColor"], 0x112233);
  EXPECT_EQ(card["FullScreen"], false);
  // The stored frame has 40 entries however few bands the manifest gives; the single band lands in
  // the first.
  EXPECT_EQ(card["pFrameEx"].size(), 40u);
  EXPECT_EQ(card["pFrameEx"][0], (Json{{"InnerColor", 1}, {"OuterColor", 2}, {"Width", 3}}));
  EXPECT_EQ(report["picture"]["format"], "bitmap");
  EXPECT_EQ(report["picture"]["width"], 64);
  EXPECT_EQ(report["sound"]["sha256"], Sha256Hex(ReadFile(folder / "tune.WAV")));
  EXPECT_EQ(report["cursor"]["bytes"], 12);
  EXPECT_EQ(report["about"], (Json{{"format", "jpeg"}, {"width", 32}, {"height", 16}}));

  Outcome extracted = RunCommand(RunExtract, {Card(), (folder / "out").string()});
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  EXPECT_EQ(ReadFile(folder / "out" / "picture.bmp"), ReadFile(folder / "picture.bmp"));
  EXPECT_EQ(ReadFile(folder / "out" / "about.jpg"), ReadFile(folder / "about.jpg"));
  // Extract picks its own file names, so the upper-case extension of tune.WAV does not come back,
  // but the bytes do.
  EXPECT_EQ(ReadFile(folder / "out" / "sound.wav"), ReadFile(folder / "tune.WAV"));
  EXPECT_EQ(ReadFile(folder / "out" / "cursor.cur"), ReadFile(folder / "hand.cur"));
  EXPECT_EQ(ReadFile(folder / "out" / "message.txt"), "Caf\u00e9 \u20ac\r\nsecond line");
}

TEST_F(CardTool, ACardWithoutMediaHasNone) {
  // An empty object is a valid manifest: no setting is required, and a card without a picture
  // still reports a width.
  ASSERT_EQ(Make(Json::object()).status, 0);
  Json report = Json::parse(RunCommand(RunInspect, {Card()}).out);
  EXPECT_EQ(report["picture"]["format"], "none");
  EXPECT_EQ(report["picture"]["width"], 330);
  EXPECT_EQ(report["cursor"], nullptr);
  EXPECT_EQ(report["about"]["format"], "none");
  EXPECT_EQ(report["card"]["pSize"], 50);
}

TEST_F(CardTool, ColoursAsHexNamesOrIntegers) {
  // What the card stores: red in the low byte.
  const std::pair<Json, int> cases[] = {
      {"#FF0000", 0x0000FF}, {"#0000ff", 0xFF0000}, {"#123456", 0x563412}, {"red", 0x0000FF},
      {"Navy", 0x800000},    {"GREY", 0x808080},    {"orange", 0x00A5FF},  {255, 255},
      {0, 0},                {16777215, 0xFFFFFF},
  };
  // A "#RRGGBB" text has its red and blue bytes swapped for storing: "#123456" becomes 0x563412.
  // An integer is taken as already being in stored order, so 255 stays 255 and means red. Names
  // match in any mix of case.
  for (const auto& [colour, stored] : cases) {
    // The same colour goes in by three ways, link, message and band, so that one reading of
    // colours is seen to hold for them.
    ASSERT_EQ(Make({{"linkColor", colour},
                    {"messageColor", colour},
                    {"bands", {{{"inner", colour}, {"outer", "white"}, {"width", 2}}}}})
                  .status,
              0)
        << colour;
    const Json card = Json::parse(RunCommand(RunInspect, {Card()}).out)["card"];
    EXPECT_EQ(card["pLinkColor"], stored) << colour;
    EXPECT_EQ(card["pMessageColor"], stored) << colour;
    EXPECT_EQ(card["pFrameEx"][0]["InnerColor"], stored) << colour;
    EXPECT_EQ(card["pFrameEx"][0]["OuterColor"], 0xFFFFFF);
  }
}

TEST_F(CardTool, ManifestMistakesAreErrors) {
  // Each manifest has one mistake, paired with a piece of the message it must give. The integers
  // -1 and 16777216 lie just outside the colour range of 0 to 16777215, and 80 lies above the
  // largest size, 75.
  const std::pair<Json, std::string> cases[] = {
      {{{"pictures", "picture.bmp"}}, "unknown manifest key \"pictures\""},
      {{{"picture", "missing.bmp"}}, "missing.bmp"},
      {{{"size", "big"}}, "\"size\" must be an integer from 0 to 75"},
      {{{"size", 80}}, "\"size\""},
      {{{"linkColor", -1}}, "\"linkColor\""},
      {{{"linkColor", 16777216}}, "\"linkColor\" must be a colour: \"#RRGGBB\""},
      {{{"color", "#FF000"}}, "\"color\" must be a colour"},
      {{{"messageColor", "#GG0000"}}, "\"messageColor\" must be a colour"},
      {{{"messageBkColor", "puce"}}, "\"messageBkColor\" must be a colour"},
      {{{"linkColor", "0xFF0000"}}, "\"linkColor\" must be a colour"},
      {{{"bands", {{{"inner", "#12"}}}}}, "\"inner\" is not"},
      {{{"fullScreen", 1}}, "\"fullScreen\" must be true or false"},
      {{{"frameStyle", "Gaudy"}}, "\"frameStyle\""},
      {{{"bands", {{{"inner", 1}, {"depth", 2}}}}}, "\"depth\""},
      {{{"sound", "picture.bmp"}}, ".wav"},
      {{{"cursor", "picture.bmp"}}, ".cur"},
      {{{"picture", "tune.WAV"}}, "neither a BMP nor a JPEG"},
      {{{"message", "\u4e16"}}, "Windows-1252"},
  };
  for (const auto& [manifest, expected] : cases) {
    Outcome run = Make(manifest);
    EXPECT_EQ(run.status, 1) << manifest;
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // The folder starts without a card and no case here makes one, so a file at this path would
    // mean that a failed make had written it.
    EXPECT_FALSE(fs::exists(Card())) << manifest;
  }
}

TEST_F(CardTool, ACameraJpegGetsAJfifHeader) {
  WriteFile(folder / "photo.jpg", ExifJpeg(24, 24));
  Outcome made = Make({{"picture", "photo.jpg"}});
  ASSERT_EQ(made.status, 0) << made.err;
  // Adding the header is not an error: make succeeds and mentions it on the error stream.
  EXPECT_NE(made.err.find("JFIF"), std::string::npos);

  Json report = Json::parse(RunCommand(RunInspect, {Card()}).out);
  EXPECT_EQ(report["picture"]["format"], "jpeg");
  EXPECT_EQ(report["picture"]["width"], 24);
  ASSERT_EQ(RunCommand(RunExtract, {Card(), (folder / "out").string()}).status, 0);
  std::string extracted = ReadFile(folder / "out" / "picture.jpg");
  // The JFIF name sits at byte 6, after the start marker, the segment marker and the length, two
  // bytes each. The Exif segment must still be there too, since the header is added and does not
  // replace it.
  EXPECT_EQ(extracted.substr(6, 4), "JFIF");
  EXPECT_NE(extracted.find("Exif"), std::string::npos);
}

TEST_F(CardTool, APlayerKeepsItsPartAndLosesItsOldCard) {
  std::string player = "MZ player code " + std::string(500, 'c');
  ASSERT_EQ(Make({{"link", "first"}}).status, 0);
  // A player that already carries a card: 515 bytes of its own, then the card linked to "first".
  WriteFile(folder / "player.exe", player + ReadFile(Card()));

  Outcome made = Make({{"link", "second"}}, {"--player", (folder / "player.exe").string()});
  ASSERT_EQ(made.status, 0) << made.err;
  Json report = Json::parse(RunCommand(RunInspect, {Card()}).out);
  // The new block starts at byte 515, right where the old card began, so the old card was cut off
  // and not kept in front of the new one.
  EXPECT_EQ(report["blockOffset"], player.size());
  EXPECT_EQ(report["card"]["pLink"], "second");
  EXPECT_EQ(ReadFile(Card()).substr(0, player.size()), player);
}

TEST_F(CardTool, CardsThatDoNotLoadGiveTheirErrorText) {
  ASSERT_EQ(Make(kFullManifest).status, 0);
  std::string card = ReadFile(Card());
  // The first 100 bytes still begin as a card but end too early, which counts as corrupt. Bytes
  // with no card in them are an unknown format.
  const std::pair<std::string, std::string> cases[] = {
      {card.substr(0, 100), "Data corrupt"},
      {"MZ just a program", "Unknown format"},
  };
  for (const auto& [bytes, expected] : cases) {
    std::string bad = (folder / "bad.exe").string();
    WriteFile(bad, bytes);
    // Both commands have already run when the loop body starts, and both must give the same words
    // for the same bad file.
    for (const Outcome& run : {RunCommand(RunInspect, {bad}),
                               RunCommand(RunExtract, {bad, (folder / "out").string()})}) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "vellumio-card: " + expected + "\n");
    }
  }
  Outcome missing = RunCommand(RunInspect, {(folder / "nothing.exe").string()});
  EXPECT_EQ(missing.err, "vellumio-card: File not found\n");
}

TEST_F(CardTool, EveryCommandHasHelp) {
  // Help needs no file name and is not a failure: usage goes to the output stream and the status
  // is 0.
  for (auto command : {RunMake, RunInspect, RunExtract, RunNew, RunCheck}) {
    Outcome run = RunCommand(command, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: vellumio-card"), std::string::npos);
  }
}

}  // namespace
}  // namespace tools
