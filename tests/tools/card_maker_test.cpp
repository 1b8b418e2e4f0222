// The card-making library with bytes only: no file is read or written, and the card is the one
// the make command writes from the same files.
#include "tools/making/card_maker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "gfx/bmp_writer.h"
#include "tests/tools/command_run.h"
#include "tools/making/card_source_reading.h"
#include "tools/making/card_window.h"
#include "tools/making/example_source.h"
#include "tools/making/tool_animations.h"
#include "tools/photos/jpeg_encoder.h"

namespace making {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string Bmp(int width, int height) {
  std::string file, error;
  gfx::WriteBmp(gfx::Bitmap(width, height, 0x4080C0), file, error);
  return file;
}

// A camera's JPEG: an Exif segment where the JFIF header was, so make inserts one and says so.
std::string JpegWithoutJfif(int width, int height) {
  std::string jpeg = tools::EncodeJpeg(gfx::Bitmap(width, height, 0xC08040));
  // The APP0 segment follows the two-byte start marker, with its marker at 2 and its big-endian
  // length at 4. That length counts its own two bytes, so the segment ends at 4 + length: a length
  // of 16 means the rest of the file starts at 20.
  size_t app0Length = static_cast<uint8_t>(jpeg[4]) << 8 | static_cast<uint8_t>(jpeg[5]);
  // The length 0x000E is 14: two bytes for itself, six for the Exif mark and six of filler. The
  // literal is split because the E of Exif would otherwise be read as a further digit of the hex
  // escape.
  std::string exif = std::string("\xFF\xE1\x00\x0E" "Exif\0\0", 10) + std::string(6, 'x');
  return jpeg.substr(0, 2) + exif + jpeg.substr(4 + app0Length);
}

// Pairs a manifest with the bytes of the files it names. The shown names stay empty, so messages
// use the names in the manifest. The picture is 1400 pixels wide so that its window is too large
// for the default screen.
CardSource Source(const Json& manifest) {
  return {manifest.dump(),
          {{"photo.jpg", JpegWithoutJfif(1400, 60)},
           {"media/star.bmp", Bmp(32, 8)},
           {"tune.wav", "RIFF\x10\0\0\0WAVEfmt tiny"}},
          {}};
}

// The strip is 32 pixels wide and cut into frames of 8, which makes four. The sprite at x 2000
// lies wholly outside the 1400-pixel picture, and the card check below counts on that.
const Json kManifest = {
    {"picture", "photo.jpg"},
    {"sound", "tune.wav"},
    {"message", "Hello"},
    {"strips", {{{"image", "media/star.bmp"}, {"frameWidth", 8}}}},
    {"effects", {{{"strip", 0}, {"x", 2000}, {"y", 4}}}},
};

// One PackedMedia over a run of makings, as the designer keeps it: each card is the card made
// without it, whichever media came and went, and a making that fails leaves nothing wrong kept.
TEST(CardMaker, MediaPackedByEarlierMakingsMakeTheSameCards) {
  CardSource source = Source(kManifest);
  source.files["other.bmp"] = Bmp(40, 30);
  Json otherPicture = kManifest, missingSound = kManifest;
  otherPicture["picture"] = "other.bmp";
  missingSound["sound"] = "gone.wav";
  PackedMedia packed;
  // The order matters: the picture changes, a making fails on its sound, then the first card
  // returns, and the last manifest comes twice in a row. Media kept under the wrong name or left
  // half packed would show as a different file.
  for (const Json& manifest : {kManifest, otherPicture, missingSound, kManifest, otherPicture, otherPicture}) {
    source.manifest = manifest.dump();
    MakeOptions fresh, kept;
    kept.packed = &packed;
    MadeCard withoutCache, withCache;
    std::string freshError, keptError;
    const bool made = MakeCard(source, fresh, withoutCache, freshError);
    // Both makings must agree on failure too, with the same error and equal file bytes.
    EXPECT_EQ(MakeCard(source, kept, withCache, keptError), made);
    EXPECT_EQ(keptError, freshError);
    EXPECT_EQ(withCache.file, withoutCache.file) << manifest.dump();
  }
}

// Makes the same card twice, once from bytes in memory and once through the command on files, and
// expects equal bytes, equal notes and the window size the command prints.
TEST(CardMaker, MakesTheCardTheCommandMakesWithTheSameNotes) {
  const fs::path folder = fs::temp_directory_path() / ("card_maker_" + std::to_string(::getpid()));
  fs::create_directories(folder / "media");
  const CardSource source = Source(kManifest);
  tools::WriteFile(folder / "manifest.json", source.manifest);
  for (const auto& [name, bytes] : source.files) tools::WriteFile(folder / name, bytes);
  tools::WriteFile(folder / "player.exe", "MZ a player");

  MakeOptions options;
  options.player = "MZ a player";
  options.playerName = (folder / "player.exe").string();
  options.screen = {1920, 1080};
  CardSource shown = source;
  // The command names files by their full path in its notes. Giving the library the same names is
  // what lets the two texts be compared exactly.
  for (const auto& [name, bytes] : source.files) shown.shownNames[name] = (folder / name).string();
  MadeCard made;
  std::string error;
  ASSERT_TRUE(MakeCard(shown, options, made, error)) << error;

  const tools::Outcome command =
      tools::RunCommand(tools::RunMake, {(folder / "manifest.json").string(), "-o", (folder / "card.exe").string(),
                                         "--player", options.playerName, "--screen", "1920x1080"});
  ASSERT_EQ(command.status, 0) << command.err;
  EXPECT_EQ(made.file, tools::ReadFile(folder / "card.exe"));
  EXPECT_TRUE(made.file.starts_with("MZ a player"));
  std::string notes;
  // The library returns bare notes, and the command writes each to its error stream behind this
  // prefix.
  for (const std::string& note : made.notes) notes += "vellumio-card: note: " + note + "\n";
  EXPECT_EQ(notes, command.err);
  // With a screen of 1920x1080 the large-window note does not appear, so the one about the JFIF
  // header stands alone.
  ASSERT_EQ(made.notes.size(), 1u);
  EXPECT_NE(made.notes[0].find("\"" + (folder / "photo.jpg").string() + "\" has no JFIF header"), std::string::npos);
  EXPECT_EQ(command.out, "made " + (folder / "card.exe").string() + " (" + std::to_string(made.file.size()) +
                             " bytes), card window " + SizeText(made.window) + "\n");
  fs::remove_all(folder);
}

TEST(CardMaker, SaysWhatIsWrongInTheCommandsWordsWithTheManifestsNames) {
  const struct {
    const char* missing;
    const char* error;
  } cases[] = {
      {"photo.jpg", "picture file \"photo.jpg\" cannot be read"},
      {"tune.wav", "sound file \"tune.wav\" cannot be read"},
      {"media/star.bmp", "strip image file \"media/star.bmp\" cannot be read"},
  };
  // Takes away one file at a time. The error must say what part the file plays in the card and
  // name it as the manifest does, and no card bytes may come back.
  for (const auto& [missing, expected] : cases) {
    CardSource source = Source(kManifest);
    source.files.erase(missing);
    MadeCard made;
    std::string error;
    EXPECT_FALSE(MakeCard(source, {}, made, error));
    EXPECT_EQ(error, expected);
    EXPECT_TRUE(made.file.empty());
  }
  CardSource invalid = Source(kManifest);
  invalid.manifest = "{\"pictures\": 1}";
  MadeCard made;
  std::string error;
  EXPECT_FALSE(MakeCard(invalid, {}, made, error));
  EXPECT_TRUE(error.starts_with("unknown manifest key \"pictures\""));
}

// No screen is given, so the default one decides. The unfitted window is wider than 1280 and draws
// a note saying so, while a fitted one stays within 1280 and its note tells what the size was
// before.
TEST(CardMaker, NotesComeBackAsValuesAndFitFollowsTheScreen) {
  MadeCard made;
  std::string error;
  ASSERT_TRUE(MakeCard(Source(kManifest), {}, made, error)) << error;
  ASSERT_EQ(made.notes.size(), 2u);
  EXPECT_EQ(made.notes[0].find("picture \"photo.jpg\" has no JFIF header"), 0u);
  EXPECT_EQ(made.notes[1].find("the card window is "), 0u);
  EXPECT_GT(made.window.width, 1280);

  MakeOptions fit;
  fit.fit = true;
  ASSERT_TRUE(MakeCard(Source(kManifest), fit, made, error)) << error;
  EXPECT_LE(made.window.width, 1280);
  // The fit note comes last, and a find that returns 0 means the note starts with these words.
  EXPECT_EQ(made.notes.back().find("the card window was "), 0u);
}

// Both findings follow from the manifest: the 1400-pixel picture makes the window too large, and
// the sprite at 2000 is outside. The list is compared whole, so the order of the findings counts
// as well.
TEST(CardMaker, ChecksAMadeCardFromItsBytes) {
  MadeCard made;
  std::string error;
  ASSERT_TRUE(MakeCard(Source(kManifest), {}, made, error)) << error;
  CardCheck check;
  ASSERT_TRUE(CheckCard(made.file, check, error)) << error;
  EXPECT_EQ(check.window.width, made.window.width);
  std::vector<std::string> kinds;
  for (const CardFinding& finding : check.findings) kinds.push_back(finding.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"window-too-large", "sprite-outside"}));

  EXPECT_FALSE(CheckCard("not a card", check, error));
  EXPECT_FALSE(error.empty());
}

// All a reader of a card takes from it: its findings, its settings and each sprite's box.
std::string Described(const document::CardDocument& card, const animation::TSAG& group) {
  // Flattens everything into one text, so two cards can be compared in a single check that shows
  // where they differ.
  std::string text;
  for (const CardFinding& finding : CheckCard(card, group).findings) text += finding.kind + ": " + finding.text + "\n";
  CardSource settings;
  SourceOfCard(card, group, settings);
  text += settings.manifest + "\ninset " + std::to_string(card.FrameInset()) + "\n";
  // EffectHigh is the last index and not a count, hence the inclusive bound.
  for (int32_t i = 0; i <= group.EffectHigh(); ++i) {
    const animation::TEffectRecord& effect = group.Effect(i);
    text += "effect " + std::to_string(effect.Active) + " " + std::to_string(effect.X) + "," +
            std::to_string(effect.Y) + " " + std::to_string(effect.Width) + "x" + std::to_string(effect.Height) + "\n";
  }
  return text;
}

// The card a making shows to inspect is the card its block loads as, so what is read from it
// need not load the block again; a making that fails shows nothing.
TEST(CardMaker, TheCardShownToInspectIsTheCardItsBlockHolds) {
  // The variants change what could get lost on the way into the block: a hidden message, a link, a
  // frame style, coloured bands, a sprite two rows above the picture's top edge and a flipped one.
  Json hidden = kManifest, framed = kManifest, missing = kManifest;
  hidden["messageVisible"] = false;
  hidden["link"] = "ftp://example.com/";
  framed["frameStyle"] = "Love";
  framed["bands"] = {{{"inner", "red"}, {"outer", "#102030"}, {"width", 3}}, {{"inner", "blue"}, {"outer", "lime"}, {"width", 1}}};
  framed["effects"] = {{{"strip", 0}, {"x", 1390}, {"y", -2}}, {{"strip", 0}, {"x", 5}, {"y", 5}, {"flipH", true}}};
  missing["sound"] = "gone.wav";
  const struct {
    CardSource source;
    bool fit;
    bool makes;
  } cases[] = {
      {Source(kManifest), false, true},  // too wide, a sprite outside
      {Source(kManifest), true, true},   // fitted: the picture and the sprites scaled
      {Source(hidden), false, true},
      {Source(framed), false, true},
      {ExampleSource(), false, true},
      {Source(missing), false, false},
  };
  for (const auto& [source, fit, makes] : cases) {
    std::string shown, error;
    MakeOptions options;
    options.fit = fit;
    // The description is made inside the call and kept as text, so nothing refers to the shown
    // card once the making is over.
    options.inspect = [&shown](const document::CardDocument& card, const animation::TSAG& group) {
      shown = Described(card, group);
    };
    MadeCard made;
    ASSERT_EQ(MakeCard(source, options, made, error), makes) << error;
    if (!makes) {
      // The text is still empty because a failed making never calls inspect.
      EXPECT_EQ(shown, "");
      continue;
    }
    ToolCard loaded;
    ASSERT_TRUE(loaded.Load(made.file, error)) << error;
    // The text taken during the making must equal the one taken from the card loaded back from its
    // bytes.
    EXPECT_EQ(shown, Described(loaded.Card(), loaded.Group())) << source.manifest;
  }
}

// The sides as a header gives them, with no pixels behind: the size is refused before anything
// is decoded or allocated by it.
std::string JpegSaying(int width, int height) {
  std::string jpeg = tools::EncodeJpeg(gfx::Bitmap(16, 16, 0));
  // Finds the baseline frame header. After the two-byte marker come a two-byte length and one byte
  // of precision, so the height is at 5 and the width at 7, both big-endian: 10000 is stored as
  // 0x27 0x10.
  const size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 5] = static_cast<char>(height >> 8), jpeg[frame + 6] = static_cast<char>(height & 0xFF);
  jpeg[frame + 7] = static_cast<char>(width >> 8), jpeg[frame + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}
std::string BmpSaying(int32_t width, int32_t height) {
  std::string bmp = Bmp(2, 2);
  // A BMP stores its width at 18 and its height at 22, each little-endian in four bytes. A
  // negative height, which marks rows stored from the top down, goes through the unsigned cast
  // with its bits unchanged.
  for (int i = 0; i < 4; ++i) {
    bmp[18 + i] = static_cast<char>(static_cast<uint32_t>(width) >> (8 * i));
    bmp[22 + i] = static_cast<char>(static_cast<uint32_t>(height) >> (8 * i));
  }
  return bmp;
}

TEST(CardMaker, RefusesAPictureOfMoreMegapixelsThanACardHoldsFromItsHeader) {
  // 10000 * 7000 is 70 million pixels, over the limit, and the negative BMP height must count as
  // 7000. The third file says 8064 * 6048, about 49 million, which is allowed; it still fails, as
  // there are no pixels to match, but the error must not speak of its size.
  const struct {
    const char* key;
    std::string file;
    const char* error;  // nothing: refused for another reason, not its size
  } cases[] = {
      {"picture", JpegSaying(10000, 7000),
       "picture file \"big\" is 10000 x 7000 pixels (70 megapixels); a card picture may hold at most 67 megapixels, 32767 on a side"},
      {"about", BmpSaying(10000, -7000),
       "about file \"big\" is 10000 x 7000 pixels (70 megapixels); a card picture may hold at most 67 megapixels, 32767 on a side"},
      {"picture", JpegSaying(8064, 6048), nullptr},  // a 48-megapixel phone photo's size
  };
  for (const auto& [key, file, expected] : cases) {
    Json manifest = kManifest;
    manifest[key] = "big";
    CardSource source = Source(manifest);
    source.files["big"] = file;
    MadeCard made;
    std::string error;
    EXPECT_FALSE(MakeCard(source, {}, made, error));
    if (expected) EXPECT_EQ(error, expected);
    else EXPECT_EQ(error.find("megapixels"), std::string::npos) << error;
  }
}

// A place on the fitted picture, stored in the source's picture, comes back exactly there.
TEST(CardMaker, APlaceOnTheFittedPictureIsKeptThroughTheFit) {
  MakeOptions fit;
  fit.fit = true;
  for (int32_t place : {0, 1, 29, 30, 333, 1000}) {
    // The first making shows how far the fit shrinks the picture. The second stores the place
    // converted to source pixels and fits again, and reading that card back must give the place
    // itself. The fitted picture is the smaller one, so neighbouring places on it lie at least a
    // source pixel apart and can stay distinct.
    MadeCard made;
    std::string error;
    ASSERT_TRUE(MakeCard(Source(kManifest), fit, made, error)) << error;
    ASSERT_EQ(made.fit.before.width, 1400);
    ASSERT_LT(made.fit.after.width, 1400);
    Json manifest = kManifest;
    manifest["effects"][0]["x"] = PlaceBeforeFit(place, made.fit.after.width, made.fit.before.width);
    ASSERT_TRUE(MakeCard(Source(manifest), fit, made, error)) << error;
    CardSource read;
    ASSERT_TRUE(ReadCardSource(made.file, read, error)) << error;
    EXPECT_EQ(Json::parse(read.manifest)["effects"][0]["x"], place);
  }
}

}  // namespace
}  // namespace making
