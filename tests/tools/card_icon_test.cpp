// A card's own icon: the .ico file read and checked, put into the player part of the card as
// the icon group the desktop shows, kept by copies, and taken out again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "base/byte_order.h"
#include "document/card_block.h"
#include "document/pe_image.h"
#include "platform/card_files.h"
#include "platform/headless/headless_platform.h"
#include "tests/tools/command_run.h"
#include "tools/executables/app_icon.h"
#include "tools/executables/card_icon.h"
#include "tools/executables/pe_resources.h"
#include "tools/icon_file.h"
#include "tools/making/tool_animations.h"
#include "view/save_copy_as.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// An icon file of the drawn icon at the sizes given: bitmaps up to 128 pixels, PNG above.
std::string IconFile(std::initializer_list<int> sizes) {
  std::vector<IconImage> images;
  for (int size : sizes) images.push_back(DrawAppIcon(size));
  return WriteIcoFile(images);
}

// Reads the icon back with the checked reader, so expected and actual images pass through the same
// parsing. It uses EXPECT, because a fatal assertion cannot stand in a function that returns a
// value; after a failed read the caller goes on with whatever the list holds.
std::vector<IconFileImage> ImagesOf(const std::string& ico) {
  std::vector<IconFileImage> images;
  std::string why;
  EXPECT_TRUE(ReadIconFile(ico, images, why)) << why;
  return images;
}

// Compares the lists image by image, in order. The fatal size check stops this helper before an
// index could run past the shorter list, but it does not stop the test that called it.
void ExpectSameImages(const std::vector<IconFileImage>& actual, const std::vector<IconFileImage>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].width, expected[i].width);
    EXPECT_EQ(actual[i].height, expected[i].height);
    EXPECT_EQ(actual[i].bitCount, expected[i].bitCount);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing kilobytes of image bytes; the
    // index names the image instead.
    EXPECT_TRUE(actual[i].data == expected[i].data) << "image " << i;
  }
}

// A resource key that is a number rather than a name: the flag is false and the text stays empty.
// Types, names and languages are all keyed this way here.
ResourceKey Number(uint16_t id) { return {false, id, {}}; }

constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kFileAlignment = 0x200;
constexpr size_t kPeHeader = 0x80;

// A small program image as the linker lays it out: a code section and a resource section
// holding an icon group with one 16-pixel image, and a version text. PE32+ when wide.
std::string PlayerImage(bool wide) {
  // The optional header is its fixed part plus 16 directory entries of 8 bytes: 112 + 128 = 240
  // for PE32+, 96 + 128 = 224 for PE32.
  const size_t optionalSize = wide ? 240 : 224;
  // The headers take 0x400 bytes, two file-alignment units. In the wide form the section table
  // starts at 0x80 + 24 + 240 = 0x188 and its two headers end at 0x1D8, so zeroed room is left for
  // a third. The tests depend on that room, since putting an icon in adds a section.
  std::string image(0x400, '\0');
  image.replace(0, 2, "MZ");
  base::WriteLe32(image, 0x3C, kPeHeader);
  // The length is given because the signature holds NUL bytes, at which a plain literal would end.
  image.replace(kPeHeader, 4, std::string("PE\0\0", 4));
  const size_t coff = kPeHeader + 4, optional = coff + 20;
  base::WriteLe16(image, coff, wide ? 0x8664 : 0x14C);
  base::WriteLe16(image, coff + 2, 2);
  base::WriteLe16(image, coff + 16, static_cast<uint32_t>(optionalSize));
  base::WriteLe16(image, optional, wide ? 0x20B : 0x10B);
  base::WriteLe32(image, optional + 32, kSectionAlignment);
  base::WriteLe32(image, optional + 36, kFileAlignment);
  base::WriteLe32(image, optional + 60, 0x400);
  base::WriteLe16(image, optional + 68, 2);  // a GUI program
  // The count of directory entries sits directly before the entries, which is why the directories
  // start four bytes further on in both forms.
  base::WriteLe32(image, optional + (wide ? 108 : 92), 16);
  const size_t directories = optional + (wide ? 112 : 96);

  std::string code(kFileAlignment, '\xCC');
  const std::vector<IconFileImage> ownIcon = ImagesOf(IconFile({16}));
  // The group directory is built by hand: type 1 for icons and one image, then its entry of 16 by
  // 16 pixels, one plane and 32 bits. Unlike in an .ico file, the entry ends in a two-byte image
  // number instead of a four-byte file offset, so it has 14 bytes, not 16. The number 1 appended
  // last must match the name of the image leaf below.
  std::string group("\0\0\1\0\1\0", 6);
  group += std::string("\x10\x10\0\0\1\0\x20\0", 8);
  base::AppendLe32(group, static_cast<uint32_t>(ownIcon[0].data.size()));
  base::AppendLe16(group, 1);
  std::vector<ResourceLeaf> leaves = {
      {Number(kIconGroupResource), Number(1), Number(1033), 0, 0, 0, group},
      {Number(kIconResource), Number(1), Number(1033), 0, 0, 0, ownIcon[0].data},
      {Number(16), Number(1), Number(1033), 0, 0, 0, std::string("version text")},
  };
  // The address is fixed before the resources are written, because the data entries inside them
  // hold addresses in the loaded image, not offsets within the section.
  const uint32_t resourcesAt = 2 * kSectionAlignment;
  std::string resources = WriteResources(leaves, resourcesAt);
  const size_t resourcesSize = resources.size();
  // Rounds the raw size up to whole file-alignment units, so 0x201 bytes would become 0x400. The
  // size before padding was saved above and goes into the section header and the directory entry.
  resources.resize((resources.size() + kFileAlignment - 1) / kFileAlignment * kFileAlignment, '\0');

  const size_t sections = optional + optionalSize;
  // Fills one 40-byte section header: the name, then size and address in memory, then size and
  // offset in the file, and the flags in the last four bytes.
  const auto section = [&](size_t index, const char* name, uint32_t address, size_t size, size_t rawSize,
                           size_t rawOffset) {
    const size_t header = sections + 40 * index;
    image.replace(header, std::strlen(name), name);
    base::WriteLe32(image, header + 8, static_cast<uint32_t>(size));
    base::WriteLe32(image, header + 12, address);
    base::WriteLe32(image, header + 16, static_cast<uint32_t>(rawSize));
    base::WriteLe32(image, header + 20, static_cast<uint32_t>(rawOffset));
    base::WriteLe32(image, header + 36, 0x40000040);
  };
  section(0, ".text", kSectionAlignment, code.size(), code.size(), 0x400);
  section(1, ".rsrc", resourcesAt, resourcesSize, resources.size(), 0x400 + code.size());
  // The resource directory is entry 2, so its address lies 2 * 8 = 16 bytes into the table and its
  // size four bytes after that.
  base::WriteLe32(image, directories + 16, resourcesAt);
  base::WriteLe32(image, directories + 20, static_cast<uint32_t>(resourcesSize));
  // The loaded size is counted in section-alignment pages: one for the headers, one for the code
  // and one for the resources, which must therefore fit in 0x1000 bytes.
  base::WriteLe32(image, optional + 56, 3 * kSectionAlignment);
  // The order must match the raw offsets written above: code at 0x400, resources at 0x400 + 0x200
  // = 0x600.
  image += code + resources;
  // The checksum covers the whole file, so it is computed after every other byte is in place. The
  // field's own offset is passed because a PE checksum leaves that field out of the sum.
  base::WriteLe32(image, optional + 64, document::PeChecksum(image, optional + 64));
  return image;
}

// The parameter picks the header form: true for PE32+, false for PE32. The fields that move
// between the two are thus tried in both.
class CardIconInPlayer : public testing::TestWithParam<bool> {};

// Puts in three images, asks for the first group as the desktop would see it, then checks the
// headers field by field against the player from before.
TEST_P(CardIconInPlayer, TheCardsImagesBecomeTheFirstGroupAndThePlayersResourcesStay) {
  const std::string original = PlayerImage(GetParam());
  const std::vector<IconFileImage> cardIcon = ImagesOf(IconFile({16, 32, 256}));
  std::string player = original;
  std::string why;
  ASSERT_TRUE(PutCardIcon(player, cardIcon, why)) << why;

  std::vector<IconFileImage> shown;
  bool cardsOwn = false;
  ASSERT_TRUE(FirstIconGroup(player, shown, cardsOwn, why)) << why;
  EXPECT_TRUE(cardsOwn);
  ExpectSameImages(shown, cardIcon);

  document::PeImage pe;
  ASSERT_TRUE(pe.Parse(player, why)) << why;
  ASSERT_EQ(pe.Sections().size(), 3u);
  // The new section must be the last one. It takes the first free page after the resources,
  // 0x3000, and its bytes are appended at the old end of the file, so nothing that was there has
  // to move.
  const document::PeSection& added = pe.Sections()[2];
  EXPECT_EQ(added.name, ".cardico");
  EXPECT_EQ(added.virtualAddress, 3 * kSectionAlignment);
  EXPECT_EQ(added.rawOffset, original.size());
  EXPECT_EQ(player.size(), original.size() + added.rawSize);
  EXPECT_EQ(added.rawSize % kFileAlignment, 0u);
  // The image size is the end of the added section rounded up to a page: with a virtual size of
  // 0x1234, 0x3000 + 0x1234 = 0x4234 would give 0x5000.
  EXPECT_EQ(base::ReadLe32(player, pe.ImageSizeField()),
            (added.virtualAddress + added.virtualSize + kSectionAlignment - 1) / kSectionAlignment * kSectionAlignment);
  EXPECT_EQ(base::ReadLe32(player, pe.ChecksumField()), document::PeChecksum(player, pe.ChecksumField()));
  // The directory entry now points at the added section, so that section has to carry the complete
  // resource tree, the player's resources included.
  EXPECT_EQ(base::ReadLe32(player, pe.DirectoryEntry(document::PeImage::kResourceDirectory)), added.virtualAddress);

  // The version text and the player's own icon image are still there, where they were.
  std::vector<ResourceLeaf> leaves;
  ASSERT_TRUE(ReadResources(player, pe, leaves, why)) << why;
  std::string version, ownImage;
  for (const ResourceLeaf& leaf : leaves) {
    // The player's image must still be found under number 1. A card image stored under that number
    // would show up here as different bytes.
    if (leaf.type == Number(16)) {
      EXPECT_TRUE(ResourceData(player, pe, leaf, version));
    } else if (leaf.type == Number(kIconResource) && leaf.name == Number(1)) {
      EXPECT_TRUE(ResourceData(player, pe, leaf, ownImage));
    }
  }
  EXPECT_EQ(version, "version text");
  EXPECT_TRUE(ownImage == ImagesOf(IconFile({16}))[0].data);
}

// Two puts in a row must end with a single added section and the second icon. One removal must
// then restore the player byte for byte, its checksum and directory entry included.
TEST_P(CardIconInPlayer, AnotherIconReplacesTheFirstAndTakingItOutGivesBackThePlayer) {
  const std::string original = PlayerImage(GetParam());
  std::string player = original, why;
  // With no card icon inside, removal reports false, which is not an error.
  EXPECT_FALSE(RemoveCardIcon(player));
  ASSERT_TRUE(PutCardIcon(player, ImagesOf(IconFile({48})), why)) << why;
  ASSERT_TRUE(PutCardIcon(player, ImagesOf(IconFile({32})), why)) << why;
  document::PeImage pe;
  ASSERT_TRUE(pe.Parse(player, why)) << why;
  EXPECT_EQ(pe.Sections().size(), 3u);
  std::vector<IconFileImage> shown;
  bool cardsOwn = false;
  ASSERT_TRUE(FirstIconGroup(player, shown, cardsOwn, why)) << why;
  ExpectSameImages(shown, ImagesOf(IconFile({32})));

  ASSERT_TRUE(RemoveCardIcon(player));
  EXPECT_TRUE(player == original);
  ASSERT_TRUE(FirstIconGroup(player, shown, cardsOwn, why)) << why;
  EXPECT_FALSE(cardsOwn);
  ExpectSameImages(shown, ImagesOf(IconFile({16})));
}

// Each case damages a fresh copy of the player in one place and expects a particular reason. A
// refused player must come back exactly as it went in.
TEST_P(CardIconInPlayer, PlayersThatCannotTakeAnIconSaySo) {
  const std::string original = PlayerImage(GetParam());
  document::PeImage pe;
  std::string why;
  ASSERT_TRUE(pe.Parse(original, why));
  const std::vector<IconFileImage> icon = ImagesOf(IconFile({16}));
  // This is the place in the file of the resource directory's entry, not the address stored in it.
  // The cases below use it both to overwrite that address and to read it.
  const size_t resources = pe.DirectoryEntry(document::PeImage::kResourceDirectory);
  struct Case {
    std::function<void(std::string&)> damage;
    std::string why;
  };
  // Offsets come from the parse of the undamaged player and hold for every copy. Address 0x7000
  // lies past the 0x3000-byte image, so no section holds it. Byte 39 is the last one of the slot a
  // third section header would take; a value there means the slot is not free. A raw size of
  // 0x40000000 reaches far past the end of the file.
  const Case cases[] = {
      {[](std::string& image) { image = "MZ not a program"; }, "it is not a Windows program"},
      {[&](std::string& image) { base::WriteLe32(image, resources, 0x7000); }, "its resources are damaged"},
      {[&](std::string& image) {
         size_t at = 0;
         // Turns the directory's address into a file offset, asking for the 16 bytes of a resource
         // directory header. Its last two bytes count the entries keyed by number.
         ASSERT_TRUE(pe.FileOffsetOf(base::ReadLe32(image, resources), 16, at));
         base::WriteLe16(image, at + 14, 0xFFFF);  // more entries than the section holds
       },
       "its resources are damaged"},
      {[&](std::string& image) { image[pe.SectionHeader(2) + 39] = 1; }, "its headers have no room for another section"},
      {[&](std::string& image) { base::WriteLe32(image, pe.SectionHeader(0) + 16, 0x40000000); }, "it is cut short"},
      // FileAlignment, 20 bytes before SizeOfImage.
      {[&](std::string& image) { base::WriteLe32(image, pe.ImageSizeField() - 20, 0x40000000); }, "its headers are damaged"},
  };
  for (const Case& test : cases) {
    std::string player = original;
    test.damage(player);
    // Taken after the damage, so the comparison below shows that the failed call itself changed
    // nothing.
    const std::string damaged = player;
    EXPECT_FALSE(PutCardIcon(player, icon, why));
    EXPECT_EQ(why, test.why);
    EXPECT_TRUE(player == damaged);
  }
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, CardIconInPlayer, testing::Bool());

// Images come back in directory order with the directory's own values, so a 256-pixel side reads
// as 0, the way a one-byte field has to store it.
TEST(IconFileTest, ReadsEveryImageOfAnIconFile) {
  const std::string file = IconFile({16, 48, 256});
  const std::vector<IconFileImage> images = ImagesOf(file);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[1].width, 48);
  EXPECT_EQ(images[2].width, 0);  // 256
  EXPECT_EQ(images[0].bitCount, 32);
  EXPECT_EQ(images[2].data.substr(0, 8), "\x89PNG\r\n\x1A\n");
  // The second entry starts at 6 + 16 and keeps its image's offset in its last four bytes, at 12.
  // Finding the data at that offset shows the reader took the right bytes.
  EXPECT_EQ(file.find(images[1].data), base::ReadLe32(file, 6 + 16 + 12));
}

TEST(IconFileTest, FilesThatAreNotIconsSayWhy) {
  const std::string good = IconFile({16, 256});  // a bitmap image, then a PNG
  // The directory header has 6 bytes and each entry 16, so the two entries start at 6 and 22.
  // Within an entry the size is at 8 and the data offset at 12.
  const size_t first = 6, second = 6 + 16;
  const size_t bitmapAt = base::ReadLe32(good, first + 12), pngAt = base::ReadLe32(good, second + 12);
  // Returns a copy of the good file with one little-endian value changed. A width of 1 or 2 writes
  // that many bytes, and other widths write four.
  const auto changed = [&](size_t at, uint32_t value, int width) {
    std::string file = good;
    if (width == 1) {
      file[at] = static_cast<char>(value);
    } else if (width == 2) {
      base::WriteLe16(file, at, static_cast<uint16_t>(value));
    } else {
      base::WriteLe32(file, at, value);
    }
    return file;
  };
  // Each file differs from a good one in one respect, and image numbers in the reasons count from
  // 1. The count of 33 is refused before the directory's length is looked at. Three entries need 6
  // + 48 = 54 bytes, and the cut file has 46. The size 0xFFFFFFF0 added to an offset would wrap
  // around in 32 bits, so the bounds check has to hold without that sum. The value 0x0A1A0A0D puts
  // the second half of a PNG signature where a bitmap header's size belongs.
  const std::pair<std::string, std::string> cases[] = {
      {"", "it does not start with an icon directory"},
      {IconFile({16}).substr(0, 5), "it does not start with an icon directory"},
      {std::string("\0\0\1\0\0\0", 6), "it holds 0 images; an icon holds 1 to 32"},
      {changed(4, 33, 2), "it holds 33 images; an icon holds 1 to 32"},
      {changed(2, 2, 2), "it is a cursor, not an icon"},
      {changed(4, 3, 2).substr(0, 6 + 16 * 2 + 8), "its directory of 3 images is cut short"},
      {changed(second + 12, static_cast<uint32_t>(good.size()), 4), "image 2 lies outside the file"},
      {changed(second + 8, 0xFFFFFFF0, 4), "image 2 lies outside the file"},
      {changed(first + 8, 0, 4), "image 1 lies outside the file"},
      {changed(second, 48, 1), "image 2 is a 256x256 PNG, but the directory says 48x256"},
      {changed(pngAt + 12, 0, 4), "image 2 is a PNG without its header"},
      {changed(first, 32, 1), "image 1 is a bitmap of 16x16, but the directory says 32x16"},
      {changed(bitmapAt + 14, 2, 2), "image 1 is a bitmap of a kind icons cannot hold (2 bits per pixel, compression 0)"},
      {changed(bitmapAt + 16, 3, 4), "image 1 is a bitmap of a kind icons cannot hold (32 bits per pixel, compression 3)"},
      {changed(bitmapAt, 0x0A1A0A0D, 4), "image 1 is neither a PNG nor a bitmap"},
      {changed(first + 8, base::ReadLe32(good, first + 8) - 1, 4),
       "image 1 is a bitmap cut short: it needs " + std::to_string(base::ReadLe32(good, first + 8)) + " bytes and has " +
           std::to_string(base::ReadLe32(good, first + 8) - 1)},
      {good + std::string(kMaxIconFileSize, '\0'), "it is larger than 1 MiB"},
  };
  for (const auto& [file, expected] : cases) {
    std::vector<IconFileImage> images;
    std::string why;
    EXPECT_FALSE(ReadIconFile(file, images, why)) << expected;
    EXPECT_EQ(why, expected);
  }
}

class CardIconMake : public testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders.
    folder = fs::temp_directory_path() / ("card_icon_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    WriteFile(folder / "player.exe", PlayerImage(true));
    WriteFile(folder / "card.ico", IconFile({16, 32, 256}));
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the make command on a manifest written into the folder, where the icon names it gives are
  // looked up. An empty player leaves out --player and so makes a bare card block. Each call
  // overwrites the manifest of the one before.
  Outcome Make(const Json& manifest, const std::string& player, const std::string& out) {
    WriteFile(folder / "manifest.json", manifest.dump());
    Arguments arguments = {(folder / "manifest.json").string(), "-o", (folder / out).string()};
    if (!player.empty()) arguments.insert(arguments.end(), {"--player", (folder / player).string()});
    return RunCommand(RunMake, arguments);
  }

  // Looks for the icon in the player part alone, without the card block that follows it in the
  // file.
  std::vector<IconFileImage> ShownIcon(const std::string& card, bool& cardsOwn) {
    std::vector<IconFileImage> images;
    std::string why;
    EXPECT_TRUE(FirstIconGroup(std::string(document::PlayerPartOf(ReadFile(folder / card))), images, cardsOwn, why))
        << why;
    return images;
  }

  fs::path folder;
};

TEST_F(CardIconMake, TheCardShowsItsIconAndItsCopiesKeepIt) {
  const Outcome made = Make({{"icon", "card.ico"}, {"message", "Hello"}}, "player.exe", "card.exe");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  bool cardsOwn = false;
  ExpectSameImages(ShownIcon("card.exe", cardsOwn), ImagesOf(ReadFile(folder / "card.ico")));
  EXPECT_TRUE(cardsOwn);

  const Json report = Json::parse(RunCommand(RunInspect, {(folder / "card.exe").string()}).out);
  EXPECT_EQ(report["icon"]["cardsOwn"], true);
  EXPECT_EQ(report["icon"]["images"].size(), 3u);
  // The report gives the real width, 256, although the icon's directory stores it as 0.
  EXPECT_EQ(report["icon"]["images"][2]["width"], 256);

  // "Send To Desktop..." from the running card: the copy holds the same player part.
  platform::headless::HeadlessPlatform desktop;
  // The headless desktop now counts card.exe as the running program, and the scripted dialog
  // answers with copy.exe, so the copy is made without a user.
  desktop.SetExecutablePath((folder / "card.exe").string());
  making::ToolAnimations animations;
  document::CardDocument card(nullptr, &animations.Group());
  ASSERT_TRUE(platform::LoadFromFile(platform::DiskFiles(), card, (folder / "card.exe").string())) << card.ErrorText();
  desktop.HeadlessDialogServices().ScriptSaveAs({true, (folder / "copy.exe").string(), std::nullopt});
  bool failed = false;
  // A failure is reported through the callback, so the flag it sets is what the test looks at.
  view::SaveCopyAs(desktop, card, nullptr, folder.string() + "/", [&] { failed = true; });
  ASSERT_FALSE(failed) << card.ErrorText();
  EXPECT_TRUE(document::PlayerPartOf(ReadFile(folder / "copy.exe")) == document::PlayerPartOf(ReadFile(folder / "card.exe")));
  ExpectSameImages(ShownIcon("copy.exe", cardsOwn), ImagesOf(ReadFile(folder / "card.ico")));
}

TEST_F(CardIconMake, ACardMadeAgainWithoutAnIconShowsThePlayersOwn) {
  ASSERT_EQ(Make({{"icon", "card.ico"}}, "player.exe", "card.exe").status, 0);
  // The player given is itself a finished card with its own icon and block. The new card's player
  // part must equal the first player.exe, so both have to come off before the new block is
  // written.
  const Outcome again = Make({{"message", "again"}}, "card.exe", "again.exe");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(document::PlayerPartOf(ReadFile(folder / "again.exe")) == ReadFile(folder / "player.exe"));
  const Json report = Json::parse(RunCommand(RunInspect, {(folder / "again.exe").string()}).out);
  EXPECT_EQ(report["icon"]["cardsOwn"], false);
}

TEST_F(CardIconMake, ABadIconOrPlayerIsAnErrorAndABareBlockHasNoIcon) {
  WriteFile(folder / "bad.ico", "not an icon at all");
  WriteFile(folder / "text.exe", "MZ but no program");
  const std::string ico = (folder / "bad.ico").string(), player = (folder / "text.exe").string();
  // The reasons are the same ones the icon reader and the player check give, here wrapped in the
  // command's words with the full path.
  Outcome bad = Make({{"icon", "bad.ico"}}, "player.exe", "card.exe");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "vellumio-card: icon file \"" + ico + "\" is not an icon file: it does not start with an icon directory\n");
  bad = Make({{"icon", "card.ico"}}, "text.exe", "card.exe");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "vellumio-card: player \"" + player + "\" cannot take the card's icon: it is not a Windows program\n");
  // Both failed runs were to write card.exe, so its absence shows that no partial card is left
  // behind.
  EXPECT_FALSE(fs::exists(folder / "card.exe"));

  // Without a player there is nowhere to show an icon. The command still succeeds and says in a
  // note that the icon was left out.
  const Outcome bare = Make({{"icon", "card.ico"}}, "", "bare.card");
  EXPECT_EQ(bare.status, 0);
  EXPECT_EQ(bare.err, "vellumio-card: note: the icon is left out: a bare card block (no --player) has none\n");
  EXPECT_EQ(Json::parse(RunCommand(RunInspect, {(folder / "bare.card").string()}).out)["icon"], nullptr);
}

}  // namespace
}  // namespace tools
