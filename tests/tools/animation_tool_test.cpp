// vellumio-card and a card's animations: strips and effects from the manifest, the animation
// object of inspect, and strips/N.bmp from extract.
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

namespace tools {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next command reads it. Binary mode keeps them unchanged.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Frames of 16 x 12 side by side, each a different colour on a green key.
std::string StripBmp(int frames) {
  // Each frame has a block of 8 x 6 pixels at (4, 3) in its cell. Its grey is a multiple of
  // 0x202020, so three frames get 0x202020, 0x404040 and 0x606060; from the eighth frame on the
  // channels would carry into each other.
  gfx::Bitmap image(16 * frames, 12, 0x00FF00);
  for (int f = 0; f < frames; ++f)
    for (int y = 3; y < 9; ++y)
      for (int x = 4; x < 12; ++x) image.At(16 * f + x, y) = 0x202020 * (f + 1);
  std::string file, error;
  gfx::WriteBmp(image, file, error);
  return file;
}

class AnimationTool : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    folder_ = fs::temp_directory_path() /
              ("animation_tool_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    WriteFile(folder_ / "sparkle.bmp", StripBmp(3));
    WriteFile(folder_ / "banner.bmp", StripBmp(1));
    // Has the extension of a bitmap but not the content, for the manifest case that must be
    // refused.
    WriteFile(folder_ / "not.bmp", "GIF89a");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Calls a command directly, without starting a process, and returns its exit status. err_ is
  // emptied first, so it holds the messages of the latest run only.
  int Run(int (*command)(const Arguments&, std::ostream&, std::ostream&), const Arguments& args,
          std::string* output = nullptr) {
    std::ostringstream out;
    err_.str("");
    int status = command(args, out, err_);
    if (output) *output = out.str();
    return status;
  }
  int Make(const Json& manifest) {
    WriteFile(folder_ / "manifest.json", manifest.dump());
    // The manifest names its images without a folder, and they lie next to it in folder_.
    return Run(RunMake, {(folder_ / "manifest.json").string(), "-o", Card()});
  }
  // Make writes to this one path each time, so a test that compares two cards must read the first
  // before making the second.
  std::string Card() const { return (folder_ / "card.exe").string(); }

  fs::path folder_;
  std::ostringstream err_;
};

// Effects refer to strips by position, counted from 0. Strips 0 and 1 are shown and strip 2 is
// not, and both have settings of their own that an effect overrides.
const Json kAnimatedManifest = {
    {"strips",
     {{{"image", "sparkle.bmp"}, {"pW", 16}, {"pD", 120}, {"pT", true}, {"pF", 2}},
      {{"image", "banner.bmp"}, {"pW", 16}, {"pSH", -5}},
      {{"image", "banner.bmp"}, {"pW", 8}}}},  // shown by no effect
    {"effects",
     {{{"strip", 1}, {"x", 30}, {"y", 4}, {"delay", 60}, {"speedH", 25}, {"transparent", true}},
      {{"strip", 0}, {"x", -3}, {"flipH", true}, {"delay", 100}, {"flash", 1}},
      {{"strip", 1}, {"y", 9}, {"flipV", true}}}},
};

TEST_F(AnimationTool, MakeInspectExtractRoundTrip) {
  ASSERT_EQ(Make(kAnimatedManifest), 0) << err_.str();
  std::string output;
  ASSERT_EQ(Run(RunInspect, {Card()}, &output), 0) << err_.str();
  const Json animation = Json::parse(output)["animation"];

  // The unshown strip is gone; the others keep their order.
  ASSERT_EQ(animation["strips"].size(), 2u);
  // The sheet is 48 wide with frames of 16, hence 3 frames. The hash is that of the source file,
  // so the image must be stored byte for byte.
  EXPECT_EQ(animation["strips"][0],
            (Json{{"pW", 16}, {"width", 48}, {"height", 12}, {"frameCount", 3},
                  {"sha256", Sha256Hex(ReadFile(folder_ / "sparkle.bmp"))}}));
  EXPECT_EQ(animation["strips"][1]["frameCount"], 1);

  // Each effect stands in its start state.
  ASSERT_EQ(animation["effects"].size(), 3u);
  // The whole object is compared, so a missing or additional key fails as well. The effect's
  // speedH of 25 appears here, not the -5 given with its strip.
  EXPECT_EQ(animation["effects"][0],
            (Json{{"pX", 30}, {"pY", 4}, {"pT", true}, {"pID", 1}, {"pFV", false},
                  {"pFH", false}, {"pD", 60}, {"pI", 1}, {"pF", 0}, {"pFS", false},
                  {"pSH", 25}, {"pSV", 0}, {"pSSH", -100}, {"pSSV", 0}}));
  EXPECT_EQ(animation["effects"][1]["pID"], 0);
  EXPECT_EQ(animation["effects"][1]["pFH"], true);
  // The effect's flash of 1 wins over the 2 given with strip 0.
  EXPECT_EQ(animation["effects"][1]["pF"], 1);
  EXPECT_EQ(animation["effects"][1]["pFS"], false);
  EXPECT_EQ(animation["effects"][2]["pFV"], true);

  ASSERT_EQ(Run(RunExtract, {Card(), (folder_ / "out").string()}), 0) << err_.str();
  EXPECT_EQ(ReadFile(folder_ / "out" / "strips" / "0.bmp"), ReadFile(folder_ / "sparkle.bmp"));
  EXPECT_EQ(ReadFile(folder_ / "out" / "strips" / "1.bmp"), ReadFile(folder_ / "banner.bmp"));
  // The manifest had three strips, but the files are numbered after the unshown one has been
  // dropped.
  EXPECT_FALSE(fs::exists(folder_ / "out" / "strips" / "2.bmp"));
}

// An empty manifest is valid. Inspect still prints both lists, so a reader of its output need not
// test for the keys, and extract makes no strips folder.
TEST_F(AnimationTool, ACardWithoutAnimationsHasEmptyLists) {
  ASSERT_EQ(Make(Json::object()), 0);
  std::string output;
  ASSERT_EQ(Run(RunInspect, {Card()}, &output), 0);
  EXPECT_EQ(Json::parse(output)["animation"],
            (Json{{"strips", Json::array()}, {"effects", Json::array()}}));
  ASSERT_EQ(Run(RunExtract, {Card(), (folder_ / "out").string()}), 0);
  EXPECT_FALSE(fs::exists(folder_ / "out" / "strips"));
}

TEST_F(AnimationTool, StripKeysInWordsMakeTheSameCardAsTheShortNames) {
  // Each pair holds the same settings under short names and under words. The second pair also
  // mixes the two forms within one strip.
  const std::pair<Json, Json> cases[] = {
      {{{"image", "sparkle.bmp"}, {"pW", 16}, {"pD", 120}, {"pT", true}, {"pFV", true}, {"pFH", true},
        {"pF", 2}, {"pSH", -5}, {"pSV", 7}},
       {{"image", "sparkle.bmp"}, {"frameWidth", 16}, {"frameDelay", 120}, {"transparent", true},
        {"flipV", true}, {"flipH", true}, {"flash", 2}, {"speedH", -5}, {"speedV", 7}}},
      {{{"image", "banner.bmp"}, {"pW", 8}, {"pSH", 3}},
       {{"image", "banner.bmp"}, {"pW", 8}, {"speedH", 3}}},  // both forms in one strip
  };
  for (const auto& [shortNamed, worded] : cases) {
    const Json effects = {{{"strip", 0}, {"x", 2}, {"delay", 50}}};
    ASSERT_EQ(Make({{"strips", {shortNamed}}, {"effects", effects}}), 0) << err_.str();
    // Kept before the next Make overwrites the card. Comparing whole files also requires that
    // equal settings give identical bytes from run to run.
    const std::string expected = ReadFile(Card());
    ASSERT_EQ(Make({{"strips", {worded}}, {"effects", effects}}), 0) << err_.str();
    EXPECT_EQ(ReadFile(Card()), expected) << worded;
  }
}

TEST_F(AnimationTool, ManifestMistakesAreErrors) {
  const Json strip = {{"image", "sparkle.bmp"}, {"pW", 16}};
  // Each manifest has one mistake, paired with a part of the message it must cause. Where a value
  // is bad, the message names the key as the manifest spelled it, "pW" or "flipV". A strip number
  // equal to the number of strips is already out of range, since counting starts at 0.
  const std::pair<Json, std::string> cases[] = {
      {{{"strips", "sparkle.bmp"}}, "\"strips\" must be a list"},
      {{{"strips", {{{"image", "sparkle.bmp"}}}}}, "\"frameWidth\" is missing"},
      {{{"strips", {{{"image", "sparkle.bmp"}, {"pW", 0}}}}}, "\"pW\" is not"},
      {{{"strips", {{{"image", "sparkle.bmp"}, {"pW", 16}, {"pSH", 100}}}}}, "\"pSH\" is not"},
      {{{"strips", {{{"image", "sparkle.bmp"}, {"pW", 16}, {"speed", 1}}}}}, "\"speed\" is not"},
      {{{"strips", {{{"image", "sparkle.bmp"}, {"pW", 16}, {"frameWidth", 16}}}}},
       "\"frameWidth\" is given twice, as \"frameWidth\" and \"pW\""},
      {{{"strips", {{{"image", "sparkle.bmp"}, {"frameWidth", 16}, {"flipV", "yes"}}}}}, "\"flipV\" is not"},
      {{{"strips", {{{"image", "not.bmp"}, {"pW", 16}}}}}, "is not a BMP file"},
      {{{"strips", {{{"image", "missing.bmp"}, {"pW", 16}}}}}, "missing.bmp"},
      {{{"strips", {{{"image", "banner.bmp"}, {"pW", 17}}}}}, "narrower than its frame width"},
      {{{"strips", {strip}}, {"effects", {{{"strip", 1}}}}}, "names strip 1, but there are 1"},
      {{{"effects", {{{"strip", 0}}}}}, "names strip 0, but there are 0"},
      {{{"strips", {strip}}, {"effects", {{{"x", 3}}}}}, "\"strip\" is missing"},
      {{{"strips", {strip}}, {"effects", {{{"strip", 0}, {"flash", 3}}}}}, "\"flash\" is not"},
      {{{"strips", {strip}}, {"effects", {{{"strip", 0}, {"delay", -1}}}}}, "\"delay\" is not"},
  };
  for (const auto& [manifest, expected] : cases) {
    EXPECT_EQ(Make(manifest), 1) << manifest;
    EXPECT_NE(err_.str().find(expected), std::string::npos) << err_.str();
    // A refused manifest must leave no card behind. The cases share one folder, so a card left by
    // one would fail the later ones too.
    EXPECT_FALSE(fs::exists(Card())) << manifest;
  }
  Json tooMany = Json::array();
  // 201 valid strips are one more than the limit, so the count alone is the mistake.
  for (int i = 0; i < 201; ++i) tooMany.push_back(strip);
  EXPECT_EQ(Make({{"strips", tooMany}}), 1);
  EXPECT_NE(err_.str().find("at most 200 strips"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace tools
