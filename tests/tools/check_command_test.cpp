// vellumio-card check: each thing a recipient would meet, found and told; a clean card passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "document/card_block.h"
#include "gfx/bmp_writer.h"
#include "platform/shell_open.h"
#include "tools/commands/commands.h"
#include "tools/making/card_media.h"
#include "tools/making/tool_animations.h"
#include "tools/photos/jpeg_encoder.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// command opens it.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Bmp(int width, int height) {
  std::string file, error;
  gfx::WriteBmp(gfx::Bitmap(width, height, 0x4080C0), file, error);
  return file;
}

class CheckCommand : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("check_command_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    WriteFile(folder / "picture.bmp", Bmp(64, 48));
    // Wider than the 1280 pixels of the screen that check measures against, even before a frame is
    // added.
    WriteFile(folder / "wide.bmp", Bmp(1300, 40));
    WriteFile(folder / "star.bmp", Bmp(16, 8));
    // The three sounds hold the same bytes, so a difference in findings between them can come only
    // from the file name's extension.
    for (const char* sound : {"tune.mid", "tune.wma", "tune.wav"}) WriteFile(folder / sound, "RIFF sound");
  }
  void TearDown() override { fs::remove_all(folder); }

  // The kinds of finding check reports on the card made from the manifest.
  std::vector<std::string> Findings(Json manifest) {
    // The message is hidden unless the case asks for it, and the picture defaults to the 64 x 48
    // one, so that a case shows just the finding it is about. The manifest is taken by value
    // because it is changed here.
    manifest["messageVisible"] = manifest.value("messageVisible", false);
    if (!manifest.contains("picture")) manifest["picture"] = "picture.bmp";
    WriteFile(folder / "manifest.json", manifest.dump());
    std::ostringstream out, err;
    EXPECT_EQ(RunMake({(folder / "manifest.json").string(), "-o", Card()}, out, err), 0) << err.str();
    return Kinds();
  }
  std::vector<std::string> Kinds() {
    std::ostringstream out, err;
    // Runs check on whatever card is at Card(), whether make or WriteCardWithPicture put it there.
    // The kinds keep the report's order, and tests compare them in that order.
    const int status = RunCheck({Card(), "--json"}, out, err);
    std::vector<std::string> kinds;
    const Json report = Json::parse(out.str());
    for (const Json& finding : report["findings"]) kinds.push_back(finding["kind"]);
    // The exit status must agree with the report: 0 without findings, 1 with one or more.
    EXPECT_EQ(status, kinds.empty() ? 0 : 1);
    return kinds;
  }
  // A card holding a picture payload made straight from the file, as another tool might.
  void WriteCardWithPicture(const std::string& file) {
    // Declared before the card because the card is given a pointer to its group; locals are
    // destroyed in reverse order, so the group outlives the card.
    making::ToolAnimations animations;
    document::CardDocument card(nullptr, &animations.Group());
    card.ResetCard();
    document::Bytes payload;
    std::string error;
    // Going round RunMake leaves the photo's bytes as they are. Make would turn it upright or give
    // it a JFIF header, and check would then have nothing to find.
    ASSERT_TRUE(making::PicturePayload(file, payload, error)) << error;
    card.SetpPicture(payload);
    card.SetpMessageVisible(false);
    document::MemoryStream block;
    ASSERT_TRUE(document::WriteCardBlock(card, block));
    WriteFile(Card(), block.Data());
  }
  std::string Card() const { return (folder / "card.exe").string(); }

  fs::path folder;
};

using FindingKinds = std::vector<std::string>;

TEST_F(CheckCommand, EachThingTheRecipientWouldMeetIsFound) {
  // One frame of 16 x 8 on a picture of 64 x 48. At x = 64 it starts just past the last column,
  // and at x = -16 it ends just before the first, so both are outside. At 50, 44 it would reach 66
  // and 52, so part of it is cut off.
  const Json strips = {{{"image", "star.bmp"}, {"frameWidth", 16}}};
  const std::pair<Json, FindingKinds> cases[] = {
      {Json::object(), {}},
      {{{"picture", "wide.bmp"}}, {"window-too-large"}},
      {{{"strips", strips}, {"effects", {{{"strip", 0}, {"x", 10}, {"y", 10}}}}}, {}},
      {{{"strips", strips}, {"effects", {{{"strip", 0}, {"x", 64}, {"y", 10}}}}}, {"sprite-outside"}},
      {{{"strips", strips}, {"effects", {{{"strip", 0}, {"x", -16}, {"y", 0}}}}}, {"sprite-outside"}},
      {{{"strips", strips}, {"effects", {{{"strip", 0}, {"x", 50}, {"y", 44}}}}}, {"sprite-cut-off"}},
      {{{"sound", "tune.mid"}}, {"sound-needs-conversion"}},
      {{{"sound", "tune.wma"}}, {"sound-needs-conversion"}},
      {{{"sound", "tune.wav"}}, {}},
      {{{"link", "https://example.org/"}}, {}},
      {{{"link", "mailto:someone@example.org"}}, {}},
      {{{"link", "C:\\Windows\\notepad.exe"}}, {"link-refused"}},
      {{{"link", "file:///etc/passwd"}}, {"link-refused"}},
      {{{"message", "Short."}, {"messageVisible", true}}, {}},
      {{{"message", "Hidden."}}, {"message-hidden"}},
      {{{"message", "One\r\nTwo\r\nThree\r\nFour\r\nFive"}, {"messageVisible", true}}, {"message-too-long"}},
      {{{"message", std::string(300, 'w')}, {"messageVisible", true}}, {"message-too-long"}},
      {{{"picture", "wide.bmp"}, {"sound", "tune.mid"}, {"link", "ftp://example.org"}},
       {"window-too-large", "sound-needs-conversion", "link-refused"}},
  };
  // The vectors are compared in order, so the last case also fixes the order of findings: window,
  // sound, link.
  for (const auto& [manifest, expected] : cases) EXPECT_EQ(Findings(manifest), expected) << manifest;
}

TEST_F(CheckCommand, PhotosThePlayerCannotShowRightAreFound) {
  const std::string jpeg = EncodeJpeg(gfx::Bitmap(32, 16, 0x808080));
  // Without a JFIF header the player does not find the JPEG at all.
  std::string camera = jpeg.substr(0, 2) + std::string("\xFF\xE1\x00\x08" "Exif\0\0", 10) + jpeg.substr(20);
  // Byte 20 is where the JFIF header ends, so the camera's JPEG has an Exif segment in its place.
  // The payload is still accepted into the card; the trouble shows only when check loads it.
  WriteCardWithPicture(camera);
  EXPECT_EQ(Kinds(), FindingKinds{"picture-not-loading"});

  const std::string tiff("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
  // The segment's length is 34: two bytes for itself, six for the Exif name and 26 of data. It
  // fits in the low byte, so the high byte is written as a fixed zero.
  const std::string exif = std::string("\xFF\xE1\0", 3) + static_cast<char>(tiff.size() + 8) + "Exif" +
                           std::string(2, '\0') + tiff;
  // The JFIF header stays in front this time, so the picture loads and its orientation is the one
  // thing left to find.
  WriteCardWithPicture(jpeg.substr(0, 20) + exif + jpeg.substr(20));
  EXPECT_EQ(Kinds(), FindingKinds{"picture-sideways"});
}

// The player opens links of a bounded length; make refuses a longer one, and check finds it in
// a card another tool made.
TEST_F(CheckCommand, ALinkTooLongToOpenIsRefusedAndFound) {
  const std::string longest = "https://example.org/" + std::string(platform::kMaxWebAddressLength - 20, 'a');
  EXPECT_EQ(Findings({{"link", longest}}), FindingKinds{});
  WriteFile(folder / "manifest.json", Json({{"picture", "picture.bmp"}, {"link", longest + "a"}}).dump());
  std::ostringstream out, err;
  EXPECT_EQ(RunMake({(folder / "manifest.json").string(), "-o", Card()}, out, err), 1);
  EXPECT_NE(err.str().find("\"link\" is 2049 characters long; the player opens links of at most 2048"),
            std::string::npos)
      << err.str();

  // Make refuses such a link, so the card is put together by hand, with the animations declared
  // before the card that points to them.
  making::ToolAnimations animations;
  document::CardDocument card(nullptr, &animations.Group());
  card.ResetCard();
  card.SetpLink(longest + std::string(10000, 'a'));
  card.SetpMessageVisible(false);
  document::MemoryStream block;
  ASSERT_TRUE(document::WriteCardBlock(card, block));
  WriteFile(Card(), block.Data());
  // A web address that is too long gets its own kind of finding and is not reported as refused as
  // well.
  EXPECT_EQ(Kinds(), FindingKinds{"link-too-long"});
}

TEST_F(CheckCommand, WordsForPeopleAndAnExitStatus) {
  // Called for the card it makes; the findings themselves are not looked at.
  Findings({{"link", "notes.txt\\x"}});
  std::ostringstream out, err;
  EXPECT_EQ(RunCheck({Card()}, out, err), 1);
  // The window is 100 pixels larger than the 64 x 48 picture each way, twice the default size of
  // 50. The hidden message adds no height.
  EXPECT_NE(out.str().find(": card window 164 x 148\n  on a 1280 x 720 screen: fits\n"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("- The link \"notes.txt\\x\" will not open"), std::string::npos) << out.str();

  std::ostringstream cleanOut, cleanErr;
  Findings(Json::object());
  EXPECT_EQ(RunCheck({Card()}, cleanOut, cleanErr), 0);
  EXPECT_NE(cleanOut.str().find("Nothing wrong found.\n"), std::string::npos);
}

TEST_F(CheckCommand, ACardThatDoesNotLoadIsAnError) {
  // A file with other contents and an empty file must both end as errors, with nothing on the
  // output stream.
  for (const std::string& bytes : {std::string("MZ not a card"), std::string()}) {
    WriteFile(Card(), bytes);
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck({Card()}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    // Check puts the card's path before the reason.
    EXPECT_NE(err.str().find("vellumio-card: " + Card() + ": "), std::string::npos) << err.str();
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunCheck({Card(), "--yaml"}, out, err), 1);
  EXPECT_NE(err.str().find("unexpected argument \"--yaml\""), std::string::npos);
}

}  // namespace
}  // namespace tools
