// Camera photos on cards: turned upright by make, scaled to fit a screen, and what check says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "document/card_block.h"
#include "gfx/bmp_writer.h"
#include "tests/tools/command_run.h"
#include "tools/commands/card_render.h"
#include "tools/commands/commands.h"
#include "tools/making/card_media.h"
#include "tools/making/tool_animations.h"
#include "tools/photos/jpeg_encoder.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;


// An APP1 segment with an Exif orientation tag, in either byte order.
std::string ExifSegment(int orientation, bool bigEndian) {
  // Writes a number low byte first and swaps the two bytes for big-endian data.
  auto u16 = [&](int value) {
    std::string bytes{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    return bigEndian ? std::string{bytes[1], bytes[0]} : bytes;
  };
  // The upper half is written as zero, so this works for values below 65536 only. The value 8
  // becomes 00 00 00 08 or 08 00 00 00.
  auto u32 = [&](int value) { return bigEndian ? u16(0) + u16(value) : u16(value) + u16(0); };
  // A header of 8 bytes, then at offset 8 a directory with one entry: tag 0x0112, type 3 (a 16-bit
  // number), count 1. A 16-bit value fills the first half of its four-byte field in either byte
  // order, so the padding comes after it. The final zero says that no other directory follows.
  std::string tiff = (bigEndian ? "MM" : "II") + u16(42) + u32(8) + u16(1) + u16(0x0112) + u16(3) + u32(1) +
                     u16(orientation) + u16(0) + u32(0);
  std::string body = std::string("Exif\0\0", 6) + tiff;
  // JPEG lengths are high byte first whatever order the Exif data uses, and they count their own
  // two bytes: 6 + 26 + 2 gives 34.
  return std::string("\xFF\xE1", 2) + static_cast<char>((body.size() + 2) >> 8) +
         static_cast<char>((body.size() + 2) & 0xFF) + body;
}

// A JPEG (with its JFIF header) and an Exif orientation after it.
std::string WithOrientation(const std::string& jpeg, int orientation, bool bigEndian = false) {
  // The end of the JFIF header, worked out from its stored length. The Exif segment goes in after
  // it so that the header stays the first segment.
  const size_t app0End = 4 + (static_cast<uint8_t>(jpeg[4]) << 8 | static_cast<uint8_t>(jpeg[5]));
  return jpeg.substr(0, app0End) + ExifSegment(orientation, bigEndian) + jpeg.substr(app0End);
}

// Four quadrants of clearly different colours: red top left, green top right, blue bottom
// left, yellow bottom right.
constexpr gfx::Pixel kQuadrants[2][2] = {{0xFF0000, 0x00C000}, {0x0000FF, 0xFFFF00}};

gfx::Bitmap UprightPicture(int width, int height) {
  gfx::Bitmap picture(width, height);
  // The doubled coordinate divided by the size is 0 in the first half and 1 in the second: with a
  // height of 48, row 23 gives 0 and row 24 gives 1.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.At(x, y) = kQuadrants[y * 2 / height][x * 2 / width];
  return picture;
}

// How a camera stores the upright picture under each Exif orientation: where the stored
// image's first row and first column lie in the upright one.
gfx::Bitmap StoredAs(const gfx::Bitmap& upright, int orientation) {
  const int W = upright.Width(), H = upright.Height();
  // Orientations 5 to 8 exchange rows and columns, so an upright 64 x 48 picture is stored as 48 x
  // 64.
  const bool swapped = orientation >= 5;
  gfx::Bitmap stored(swapped ? H : W, swapped ? W : H);
  for (int r = 0; r < stored.Height(); ++r) {
    for (int c = 0; c < stored.Width(); ++c) {
      // For each stored pixel, finds the upright pixel it shows. With orientation 6 and a 64 x 48
      // picture, stored column 0 of row 0 comes from x = 63, y = 0, the top right corner; the last
      // stored row, 63, comes from x = 0.
      int x = c, y = r;
      switch (orientation) {
        case 2: x = W - 1 - c; break;                       // row 0 top, column 0 right
        case 3: x = W - 1 - c; y = H - 1 - r; break;        // bottom, right
        case 4: y = H - 1 - r; break;                       // bottom, left
        case 5: x = r; y = c; break;                        // row 0 left, column 0 top
        case 6: x = W - 1 - r; y = c; break;                // right, top
        case 7: x = W - 1 - r; y = H - 1 - c; break;        // right, bottom
        case 8: x = r; y = H - 1 - c; break;                // left, bottom
        default: break;
      }
      stored.At(c, r) = upright.At(x, y);
    }
  }
  return stored;
}

// JPEG changes colours a little, so a channel may be off by up to 48. Any two quadrant colours
// differ by 255 in some channel, so they cannot be taken for each other.
bool Near(gfx::Pixel a, gfx::Pixel b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 48) return false;
  }
  return true;
}

class PhotoCard : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("photo_card_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  Outcome Make(const Json& manifest, const Arguments& extra = {}) {
    WriteFile(folder / "manifest.json", manifest.dump());
    Arguments arguments = {(folder / "manifest.json").string(), "-o", Card()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunCommand(RunMake, arguments);
  }
  // Leaves the exit status aside: check returns 1 when it has findings, but its JSON report is
  // still complete.
  Json Check() { return Json::parse(RunCommand(RunCheck, {Card(), "--json"}).out); }
  std::string Card() const { return (folder / "card.exe").string(); }

  fs::path folder;
};

TEST_F(PhotoCard, EveryExifOrientationIsTurnedUpright) {
  // 64 x 48 turns without loss (whole blocks); 40 x 56 only by decoding and encoding again.
  for (const auto& [width, height, lossless] : {std::tuple{64, 48, true}, std::tuple{40, 56, false}}) {
    // The expected result for the eight stored forms. Both 64 and 48 divide by 16, while 40 and 56
    // divide by 8 but not by 16.
    const gfx::Bitmap upright = UprightPicture(width, height);
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", orientation " +
                   std::to_string(orientation));
      // Even orientations are written big-endian and odd ones little-endian, so both byte orders
      // get read.
      WriteFile(folder / "photo.jpg",
                WithOrientation(EncodeJpeg(StoredAs(upright, orientation), 95), orientation, orientation % 2 == 0));
      // With no frame and no message panel the rendered card is exactly the picture, which lets
      // the size and pixel checks below use picture coordinates.
      Outcome made = Make({{"picture", "photo.jpg"}, {"size", 0}, {"messageVisible", false}});
      ASSERT_EQ(made.status, 0) << made.err;
      if (orientation == 1) {
        // A photo that is upright already needs no turning, so make has nothing to say.
        EXPECT_EQ(made.err, "");
      } else {
        EXPECT_NE(made.err.find("Exif orientation " + std::to_string(orientation)), std::string::npos) << made.err;
        // A transpose never has partial blocks to flip, whatever the size.
        const bool withoutLoss = lossless || orientation == 5;
        EXPECT_NE(made.err.find(withoutLoss ? "without loss" : "encoding it again"), std::string::npos) << made.err;
      }
      gfx::Bitmap shown;
      std::string error;
      ASSERT_TRUE(RenderCard({Card()}, shown, error)) << error;
      ASSERT_EQ(shown.Width(), width);
      ASSERT_EQ(shown.Height(), height);
      // Clear of the quadrants' edges, and above the "menu" label at the bottom right.
      for (int qy = 0; qy < 2; ++qy) {
        for (int qx = 0; qx < 2; ++qx) {
          // Samples the middle of each quadrant across. For 64 x 48 the columns are 16 and 48 and
          // the rows 12 and 30; the lower row is just 6 pixels under the middle to stay clear of
          // the label.
          const gfx::Pixel pixel = shown.At(width * (2 * qx + 1) / 4, qy == 0 ? height / 4 : height / 2 + 6);
          EXPECT_TRUE(Near(pixel, kQuadrants[qy][qx])) << std::hex << pixel << " in quadrant " << qx << qy;
        }
      }
      // An orientation left behind in the turned photo would make check report it as sideways, so
      // an empty list matters here too.
      EXPECT_EQ(Check()["findings"], Json::array());
    }
  }
}

TEST_F(PhotoCard, ACameraSizedPictureFitsTheScreenWhenAsked) {
  // The picture is 4 to 3, larger than both screens tried below, and the sprite is placed at its
  // exact middle so that scaling can be followed.
  WriteFile(folder / "photo.jpg", EncodeJpeg(UprightPicture(2400, 1800), 90));
  const Json manifest = {{"picture", "photo.jpg"},
                         {"frameStyle", "Charm"},
                         {"effects", {{{"strip", 0}, {"x", 1200}, {"y", 900}}}},
                         {"strips", {{{"image", "star.bmp"}, {"frameWidth", 8}}}}};
  std::string star, error;
  gfx::WriteBmp(gfx::Bitmap(16, 8, 0x00FFFF), star, error);
  WriteFile(folder / "star.bmp", star);

  Outcome unfitted = Make(manifest);
  // Without --fit a card that is too large is still made; make just warns about it.
  ASSERT_EQ(unfitted.status, 0) << unfitted.err;
  EXPECT_NE(unfitted.err.find("larger than a 1280 x 720 screen"), std::string::npos) << unfitted.err;
  Json before = Check();
  EXPECT_EQ(before["findings"][0]["kind"], "window-too-large");
  // The frame's width on both sides together, taken from the reported window. The next check then
  // asks for the same frame in the height, plus 51 pixels.
  const int frame = before["window"]["width"].get<int>() - 2400;
  EXPECT_EQ(before["window"], (Json{{"width", 2400 + frame}, {"height", 1800 + frame + 51}}));
  EXPECT_EQ(before["screens"][2]["fits"], false);

  // With --fit alone the screen is 1280 x 720; --screen names another.
  for (const auto& [extra, screen] : {std::pair{Arguments{"--fit"}, std::pair{1280, 720}},
                                      std::pair{Arguments{"--fit", "--screen", "1920x1080"}, std::pair{1920, 1080}}}) {
    Outcome fitted = Make(manifest, extra);
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_NE(fitted.err.find("the picture was scaled from 2400 x 1800"), std::string::npos) << fitted.err;
    Json after = Check();
    const int width = after["window"]["width"], height = after["window"]["height"];
    EXPECT_LE(width, screen.first);
    EXPECT_LE(height, screen.second);
    // The window has to touch the screen's limit on at least one side, so a picture scaled down
    // further than needed fails as well.
    EXPECT_TRUE(width == screen.first || height == screen.second) << width << " x " << height;
    const Json inspected = Json::parse(RunCommand(RunInspect, {Card()}).out);
    const int pictureWidth = inspected["picture"]["width"], pictureHeight = inspected["picture"]["height"];
    EXPECT_EQ(inspected["picture"]["format"], "jpeg");
    // The 4 to 3 shape is kept, give or take a pixel for rounding.
    EXPECT_NEAR(pictureWidth * 3.0 / 4, pictureHeight, 1.0);
    // The sprite stays on the middle of the picture, where it was.
    EXPECT_NEAR(inspected["animation"]["effects"][0]["pX"].get<int>(), pictureWidth / 2, 1);
    // The sprite's position was scaled by the same factor as the picture: 1200, 900 was half of
    // 2400 x 1800 and must still be half.
    EXPECT_NEAR(inspected["animation"]["effects"][0]["pY"].get<int>(), pictureHeight / 2, 1);
    gfx::Bitmap shown;
    ASSERT_TRUE(RenderCard({Card()}, shown, error)) << error;
    EXPECT_EQ(shown.Width(), width);
    // check measures against the smallest common screen.
    EXPECT_EQ(after["findings"].size(), screen.first == 1280 ? 0u : 1u) << after;
  }

  // "fit" in the manifest does what the --fit option does, and --screen on the command line still
  // picks the screen.
  Json fitting = manifest;
  fitting["fit"] = true;
  Outcome manifestFit = Make(fitting, {"--screen", "1366x768"});
  ASSERT_EQ(manifestFit.status, 0) << manifestFit.err;
  EXPECT_LE(Check()["window"]["height"].get<int>(), 768);
}

TEST_F(PhotoCard, ABitmapKeepsItsFormatWhenFitted) {
  std::string bmp, error;
  gfx::WriteBmp(UprightPicture(1600, 1200), bmp, error);
  WriteFile(folder / "picture.bmp", bmp);
  Outcome fitted = Make({{"picture", "picture.bmp"}, {"size", 0}, {"messageVisible", false}}, {"--fit"});
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  const Json picture = Json::parse(RunCommand(RunInspect, {Card()}).out)["picture"];
  // The screen allows 1280 / 1600 = 0.8 across but only 720 / 1200 = 0.6 down, and the smaller
  // factor gives 960 x 720. The hash is compared with itself, so what is checked is that it is
  // there and that the report has no other members.
  EXPECT_EQ(picture, (Json{{"format", "bitmap"}, {"width", 960}, {"height", 720}, {"sha256", picture["sha256"]}}));
}

TEST_F(PhotoCard, WhatCannotBeMadeIsAClearError) {
  // Orientation 6 means that make has to turn this picture and cannot just copy it; a third of the
  // file is not enough for that.
  const std::string jpeg = WithOrientation(EncodeJpeg(UprightPicture(64, 32)), 6);
  WriteFile(folder / "cut.jpg", jpeg.substr(0, jpeg.size() / 3));
  WriteFile(folder / "big.bmp", [] {
    std::string bmp, error;
    gfx::WriteBmp(UprightPicture(400, 300), bmp, error);
    return bmp;
  }());
  // A size of 75 on both sides makes a frame of 150 pixels, wider than the 140 of the screen, so
  // no scaling of the picture can help. A screen with a zero side is refused like one that is no
  // size at all.
  const std::tuple<Json, Arguments, std::string> cases[] = {
      {{{"picture", "cut.jpg"}}, {}, "picture file \""},
      {{{"picture", "big.bmp"}, {"size", 75}}, {"--fit", "--screen", "140x400"}, "frame and message panel alone"},
      {{{"picture", "big.bmp"}}, {"--screen", "wide"}, "--screen needs a size such as 1280x720"},
      {{{"picture", "big.bmp"}}, {"--screen", "0x10"}, "--screen needs a size"},
      {{{"fit", "yes"}}, {}, "\"fit\" must be true or false"},
  };
  for (const auto& [manifest, extra, expected] : cases) {
    Outcome run = Make(manifest, extra);
    EXPECT_EQ(run.status, 1) << manifest;
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
    // No case here makes a card, so a file at this path could only come from a make that failed.
    EXPECT_FALSE(fs::exists(Card()));
  }
  // A damaged Exif segment is no orientation at all.
  std::string damaged = EncodeJpeg(UprightPicture(32, 16));
  damaged.insert(20, std::string("\xFF\xE1\x00\x10" "Exif\0\0MM\0\x2A\xFF\xFF\xFF\xFF", 20));
  WriteFile(folder / "damaged.jpg", damaged);
  Outcome made = Make({{"picture", "damaged.jpg"}});
  EXPECT_EQ(made.status, 0) << made.err;
}

TEST_F(PhotoCard, ANewCardSourceMakesACleanCard) {
  // The folder's name has a space in it, so the commands must cope with that in a path.
  const std::string source = (folder / "my card").string();
  Outcome created = RunCommand(RunNew, {source});
  ASSERT_EQ(created.status, 0) << created.err;
  WriteFile(folder / "manifest.json", "");  // the fixture's own manifest is not the one used
  // Calls the command directly because the fixture's Make would write and use its own manifest.
  Outcome made = RunCommand(RunMake, {source + "/manifest.json", "-o", Card()});
  ASSERT_EQ(made.status, 0) << made.err;
  // An empty error stream means that the new source gives make no reason for a warning either.
  EXPECT_EQ(made.err, "");
  Outcome checked = RunCommand(RunCheck, {Card()});
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_NE(checked.out.find("Nothing wrong found."), std::string::npos);
  const Json inspected = Json::parse(RunCommand(RunInspect, {Card()}).out);
  EXPECT_EQ(inspected["animation"]["effects"].size(), 3u);
  EXPECT_NE(inspected["sound"]["bytes"], 0);

  // A second new into the same folder writes nothing.
  const std::string manifestBefore = [&] {
    // The stream is closed when the lambda returns, before the same file is written again below.
    std::ifstream in(source + "/manifest.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // Text that new would not write itself, so that a manifest written over it would show.
  WriteFile(source + "/manifest.json", "mine");
  Outcome again = RunCommand(RunNew, {source});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("is there already"), std::string::npos) << again.err;
  std::ifstream in(source + "/manifest.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
  // Makes sure that the first manifest was something else; otherwise finding "mine" again would
  // prove nothing.
  EXPECT_NE(manifestBefore, "mine");
}

}  // namespace
}  // namespace tools
