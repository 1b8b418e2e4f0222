// Starting, stopping and restarting the card's sound, and the texts a failed start leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/lumetta.h"
#include "document/zip_handler.h"
#include "platform/folders.h"
#include "platform/headless/native_path.h"
#include "tests/app/card_files.h"

namespace app {
namespace {

using card_testing::CardDesktopTest;

// Both samples state their length because their headers hold zero bytes, at which a plain C string
// would end: 4 + 4 + 8 makes 16 here.
const document::Bytes kWave("RIFF\x24\0\0\0WAVEfmt ", 16);
const document::Bytes kMidi("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);

class SoundTest : public CardDesktopTest {
 protected:
  // The card keeps its sound packed, so the tests hand in plain file bytes and this packs them.
  void SetSound(uint8_t type, const document::Bytes& file) {
    card.Document().SetpSoundType(type);
    card.Document().SetpSound(document::PackPayload(file));
  }

  // The one open device, which must be there.
  platform::headless::HeadlessMediaControl::DeviceRecord OpenDevice() {
    auto devices = desktop.HeadlessMedia().OpenDevices();
    // A function that returns a value cannot use ASSERT, so a wrong count is recorded here and the
    // empty record below keeps the test from indexing an empty list.
    EXPECT_EQ(devices.size(), 1u);
    return devices.empty() ? platform::headless::HeadlessMediaControl::DeviceRecord{} : devices[0];
  }

  // One still effect, moved off its first frame, to see whether starting the sound restarts
  // the animations.
  void AddMovedEffect() {
    animation::TEffectRecord effect;
    effect.StripIndex = 0;
    // The strip comes first, as the effect refers to it by index 0.
    card.Animations().NewStrip();
    card.Animations().AddEffect(effect);
    card.Animations().Effect(0).Frame = 3;
  }

  TLumettaV2 card{desktop};
};

struct HasSoundCase {
  const char* name;
  uint8_t type;
  document::Bytes bytes;
  bool expected;
};

class HasSoundTest : public SoundTest, public ::testing::WithParamInterface<HasSoundCase> {};

// The bytes are not inspected: type 4 counts as a sound even with wave bytes, while types 0 and 5
// fail with the same bytes.
TEST_P(HasSoundTest, NeedsBytesOfAKnownType) {
  const HasSoundCase& c = GetParam();
  SetSound(c.type, c.bytes);
  EXPECT_EQ(card.HasSound(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sounds, HasSoundTest,
                         ::testing::Values(HasSoundCase{"NoType", 0, kWave, false},
                                           HasSoundCase{"Midi", 1, kMidi, true},
                                           HasSoundCase{"Wma", 4, kWave, true},
                                           HasSoundCase{"UnknownType", 5, kWave, false},
                                           HasSoundCase{"NoBytes", 2, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, CardWithoutSoundStartsSilently) {
  // Having no sound to play is a success, so a caller need not test HasSound before StartSound.
  EXPECT_TRUE(card.StartSound());
  EXPECT_TRUE(desktop.HeadlessMedia().OpenDevices().empty());
  EXPECT_EQ(card.ErrorText(), "");
}

struct SoundFileCase {
  const char* name;
  uint8_t type;
  document::Bytes bytes;
  // A pointer to member lets each row name its temporary file before a card exists; the test
  // applies it to the names of its own card.
  std::string TempFileNames::*file;
};

class SoundFileTest : public SoundTest, public ::testing::WithParamInterface<SoundFileCase> {};

TEST_P(SoundFileTest, SoundPlaysFromTheTemporaryFileOfItsType) {
  const SoundFileCase& c = GetParam();
  SetSound(c.type, c.bytes);
  AddMovedEffect();
  ASSERT_TRUE(card.StartSound()) << card.ErrorText();
  const std::string& path = card.TempNames().*c.file;
  EXPECT_EQ(OpenDevice().element, path);
  EXPECT_EQ(OpenDevice().mode, platform::mci::kModePlay);
  EXPECT_TRUE(card.IsPlaying());
  EXPECT_TRUE(desktop.Files().FileExists(path));
  // Starting the sound sends the effect from frame 3 back to frame 1, so the animations begin
  // together with the sound.
  EXPECT_EQ(card.Animations().Effect(0).Frame, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, SoundFileTest,
                         ::testing::Values(SoundFileCase{"Midi", 1, kMidi, &TempFileNames::midi},
                                           SoundFileCase{"Wave", 2, kWave, &TempFileNames::wav},
                                           SoundFileCase{"Mp3", 3, "ID3\x03 frames", &TempFileNames::mp3},
                                           SoundFileCase{"Wma", 4, "\x30\x26\xB2\x75 asf", &TempFileNames::wma}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, SoundThatCannotBeOpenedFailsWithTaskFailedAndRestartsNothing) {
  // Type 2 with some bytes counts as a sound, so it is the opening of the device that fails.
  SetSound(2, "not a wave file");
  AddMovedEffect();
  EXPECT_FALSE(card.StartSound());
  EXPECT_EQ(card.ErrorText(), "Task failed");
  EXPECT_EQ(card.Animations().Effect(0).Frame, 3);
  EXPECT_FALSE(card.IsPlaying());
}

TEST_F(SoundTest, SoundFileThatCannotBeWrittenFailsWithOutOfDiskSpace) {
  SetSound(2, kWave);
  const std::string tempFolder = platform::MakerFolder(desktop, platform::kTempSubFolder);
  std::filesystem::remove_all(platform::headless::NativePath(tempFolder));
  // An ordinary file takes the folder's name, so the folder cannot be created again. Dropping the
  // last character removes the separator that closes the path.
  card_testing::WriteFile(platform::headless::NativePath(tempFolder.substr(0, tempFolder.size() - 1)), "in the way");
  EXPECT_FALSE(card.StartSound());
  EXPECT_EQ(card.ErrorText(), "Out of disk space");
}

TEST_F(SoundTest, StopClosesTheDeviceAndDeletesTheSoundFiles) {
  SetSound(2, kWave);
  ASSERT_TRUE(card.StartSound());
  card.StopSound();
  EXPECT_TRUE(desktop.HeadlessMedia().OpenDevices().empty());
  EXPECT_FALSE(card.IsPlaying());
  EXPECT_FALSE(desktop.Files().FileExists(card.TempNames().wav));
}

TEST_F(SoundTest, SoundEndsOnItsOwnAndPlayIsOfferedAgain) {
  desktop.HeadlessMedia().SetSoundLength(1000);
  SetSound(1, kMidi);
  ASSERT_TRUE(card.StartSound());
  // This is one past the length of 1000, with no call to StopSound: the card has to notice the end
  // by itself.
  desktop.Clock().Advance(1001);
  EXPECT_FALSE(card.IsPlaying());
  card.View().ShowCardMenu();
  const auto& items = desktop.MenuShows().at(0).items;
  EXPECT_TRUE(items.at(0).enabled);   // Play
  EXPECT_FALSE(items.at(1).enabled);  // Stop
}

TEST_F(SoundTest, RestartPlaysTheNewSoundOnlyWhenOneWasPlaying) {
  SetSound(2, kWave);
  card.RestartSound();
  EXPECT_TRUE(desktop.HeadlessMedia().OpenDevices().empty());

  ASSERT_TRUE(card.StartSound());
  SetSound(1, kMidi);
  card.RestartSound();
  // OpenDevice insists on a single device, so this also proves that the wave device was closed.
  // Its file must go too, since the new type plays from another name and would not overwrite it.
  EXPECT_EQ(OpenDevice().element, card.TempNames().midi);
  EXPECT_FALSE(desktop.Files().FileExists(card.TempNames().wav));
}

// A media layer whose devices open but refuse to play.
class RefusingMedia : public platform::MediaControl {
 public:
  explicit RefusingMedia(platform::MediaControl& real) : real_(real) {}
  uint32_t Open(const std::string& type, const std::string& element, uint16_t& id) override {
    return real_.Open(type, element, id);
  }
  // Open still succeeds through the real layer, so StartSound gets as far as an open device and
  // fails at the play step.
  uint32_t Play(uint16_t) override { return platform::mci::kInvalidFile; }
  uint32_t Stop(uint16_t id) override { return real_.Stop(id); }
  uint32_t Close(uint16_t id) override { return real_.Close(id); }
  uint32_t StatusMode(uint16_t id, uint32_t& mode) override { return real_.StatusMode(id, mode); }
  bool ErrorText(uint32_t code, std::string& text) override { return real_.ErrorText(code, text); }

 private:
  platform::MediaControl& real_;
};

class RefusingDesktop : public card_testing::TestDesktop {
 public:
  platform::MediaControl& Media() override { return refusing_; }

 private:
  // The base class is built before this member, so HeadlessMedia() is ready to be wrapped here.
  RefusingMedia refusing_{HeadlessMedia()};
};

TEST(SoundStartTest, PlayRefusedByTheDeviceLeavesItsOwnText) {
  // The folder is declared first and so destroyed last, after the desktop and the card that use
  // it.
  card_testing::TempFolder folder;
  RefusingDesktop desktop;
  desktop.HeadlessShellServices().SetFolderRoot(folder.Path());
  TLumettaV2 card(desktop);
  card.Document().SetpSoundType(2);
  card.Document().SetpSound(document::PackPayload(kWave));
  EXPECT_FALSE(card.StartSound());
  std::string text;
  // The expected text comes from the media layer for the code that Play returned, so the test does
  // not fix its wording.
  desktop.HeadlessMedia().ErrorText(platform::mci::kInvalidFile, text);
  EXPECT_EQ(card.ErrorText(), text);

  card.ShowError();
  EXPECT_EQ(desktop.HeadlessDialogServices().Messages().at(0).text, text);
}

}  // namespace
}  // namespace app
