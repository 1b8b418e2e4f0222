/*
 * Drives TWaveMidi over the headless media control: a file is named, opened, played, stopped and
 * closed, and both the player's state and the list of devices open beneath it are checked. Time
 * passes only when a test advances the desktop's clock. A failed open raises EMCIDeviceError and
 * also leaves its code and text in the player. The last test takes the player's properties through
 * a component stream and back.
 */
#include <string>

#include <gtest/gtest.h>

#include "document/component_stream.h"
#include "platform/headless/headless_platform.h"
#include "sound/wave_midi.h"
#include "tests/platform/platform_test_files.h"

namespace sound {
namespace {

using platform::headless::HeadlessMediaControl;
using platform::headless::HeadlessPlatform;
using platform::headless::ScratchFolder;
namespace mci = platform::mci;

const std::string kMidi = std::string("MThd") + std::string(10, '\0');
// The length is given because the literal holds zero bytes; without it the string would end after
// the first 5 characters instead of 16.
const std::string kWave = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);

std::string MciText(HeadlessPlatform& desktop, uint32_t code) {
  std::string text;
  EXPECT_TRUE(desktop.Media().ErrorText(code, text));
  return text;
}

class WaveMidiTest : public ::testing::Test {
 protected:
  // The playback test depends on this length: 2999 on the clock is still playing, 3000 is the end.
  WaveMidiTest() { desktop.HeadlessMedia().SetSoundLength(3000); }

  // Opens the file and returns the error text the player raised, or "" when it opened.
  std::string OpenError(const std::string& fileName) {
    player.SetFileName(fileName);
    // Only EMCIDeviceError becomes text; another kind of exception leaves the helper and fails the
    // test.
    try {
      player.Open();
      return "";
    } catch (const EMCIDeviceError& error) {
      return error.what();
    }
  }
  size_t OpenDevices() { return desktop.HeadlessMedia().OpenDevices().size(); }

  ScratchFolder folder;
  HeadlessPlatform desktop;
  // Refers to desktop's media control, so it is declared after desktop and destroyed before it.
  // Its device is then closed while the media control still exists.
  TWaveMidi player{desktop.Media()};
};

TEST_F(WaveMidiTest, StartsClosedAndAutoSelecting) {
  EXPECT_FALSE(player.Opened());
  EXPECT_EQ(player.DeviceID(), 0);
  EXPECT_EQ(player.DeviceType(), TMPDeviceTypes::dtAutoSelect);
  EXPECT_EQ(player.LastError(), 0u);
}

TEST_F(WaveMidiTest, OpenFailuresRaiseTheDevicesOwnText) {
  struct Case {
    std::string fileName;
    uint32_t code;
  };
  // Three separate causes: valid content under an unknown extension, a known extension without a
  // file, and a known extension with the wrong content. One player goes through all of them, so
  // each case starts from the state the failure before it left behind.
  for (const Case& c : {Case{folder.Write("tune.xyz", kMidi), mci::kExtensionNotFound},
                        Case{folder.Path() + "/missing.mid", mci::kFileNotFound},
                        Case{folder.Write("not_a_wave.wav", "plain text"), mci::kInvalidFile}}) {
    EXPECT_EQ(OpenError(c.fileName), MciText(desktop, c.code)) << c.fileName;
    EXPECT_EQ(player.LastError(), c.code);
    EXPECT_EQ(player.ErrorMessage(), MciText(desktop, c.code));
    EXPECT_FALSE(player.Opened());
    EXPECT_EQ(player.DeviceID(), 0);
  }
  EXPECT_EQ(OpenDevices(), 0u);
}

TEST_F(WaveMidiTest, PlaysOnceAndReportsStoppedAtTheEnd) {
  ASSERT_EQ(OpenError(folder.Write("tune.mid", kMidi)), "");
  EXPECT_TRUE(player.Opened());
  EXPECT_NE(player.DeviceID(), 0);
  EXPECT_EQ(player.Mode(), kModeStopped);

  EXPECT_EQ(player.Play(), 0u);
  EXPECT_EQ(player.Mode(), kModePlaying);
  desktop.Clock().Advance(2999);
  EXPECT_EQ(player.Mode(), kModePlaying);
  desktop.Clock().Advance(1);
  EXPECT_EQ(player.Mode(), kModeStopped) << "no notification: the mode tells";
  EXPECT_TRUE(player.Opened()) << "a sound that ended stays open";
}

TEST_F(WaveMidiTest, StopAndClose) {
  ASSERT_EQ(OpenError(folder.Write("tune.wav", kWave)), "");
  player.Play();
  EXPECT_EQ(player.Stop(), 0u);
  EXPECT_EQ(player.Mode(), kModeStopped);
  player.Close();
  EXPECT_FALSE(player.Opened());
  EXPECT_EQ(player.DeviceID(), 0);
  EXPECT_EQ(OpenDevices(), 0u);
  // After closing, the exact mode is left open; it just must not claim to be playing.
  EXPECT_NE(player.Mode(), kModePlaying);
}

// Close is harmless without a device, while Play and Stop raise an error before any command goes
// out, so LastError keeps its 0.
TEST_F(WaveMidiTest, WithoutADevice) {
  player.Close();
  EXPECT_EQ(player.LastError(), 0u) << "Close without a device sends nothing";
  EXPECT_THROW(
      {
        try {
          player.Play();
        } catch (const EMCIDeviceError& error) {
          EXPECT_STREQ(error.what(), "No MCI device open");
          // Thrown again so that EXPECT_THROW still sees the exception after its text has been
          // checked.
          throw;
        }
      },
      EMCIDeviceError);
  EXPECT_THROW(player.Stop(), EMCIDeviceError);
  EXPECT_EQ(player.LastError(), 0u) << "nothing was sent";
  EXPECT_NE(player.Mode(), kModePlaying);
}

TEST_F(WaveMidiTest, OpeningAgainClosesTheOldDeviceFirst) {
  ASSERT_EQ(OpenError(folder.Write("first.mid", kMidi)), "");
  player.Play();
  ASSERT_EQ(OpenError(folder.Write("second.wav", kWave)), "");
  auto devices = desktop.HeadlessMedia().OpenDevices();
  // The first device was still playing when the second file was opened. Exactly one device
  // remains, and its name and id show that it is the new one.
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].device, "waveaudio");
  EXPECT_EQ(devices[0].id, player.DeviceID());
}

// The old device is closed before the new file is tried, so a failure leaves no device at all and
// does not bring back the first sound.
TEST_F(WaveMidiTest, AFailedOpenClosesTheOldDeviceAndStaysClosed) {
  ASSERT_EQ(OpenError(folder.Write("first.mid", kMidi)), "");
  EXPECT_NE(OpenError(folder.Path() + "/missing.mid"), "");
  EXPECT_FALSE(player.Opened());
  EXPECT_EQ(OpenDevices(), 0u);
}

// With a device type set, the extension is not used to pick the device. The same kind of unknown
// extension fails under dtAutoSelect, as "tune.xyz" does above.
TEST_F(WaveMidiTest, ANamedDeviceIsOpenedWhateverTheExtension) {
  player.SetDeviceType(TMPDeviceTypes::dtWaveAudio);
  ASSERT_EQ(OpenError(folder.Write("sound.bin", kWave)), "");
  EXPECT_EQ(desktop.HeadlessMedia().OpenDevices().at(0).device, "waveaudio");
  player.SetDeviceType(TMPDeviceTypes::dtSequencer);
  ASSERT_EQ(OpenError(folder.Write("sound.tmp", kMidi)), "");
  EXPECT_EQ(desktop.HeadlessMedia().OpenDevices().at(0).device, "sequencer");
}

// The inner scope ends while the device is still playing, so the destructor has to close it.
TEST_F(WaveMidiTest, ClosingTheObjectClosesItsDevice) {
  {
    TWaveMidi other(desktop.Media());
    other.SetFileName(folder.Write("tune.mid", kMidi));
    other.Open();
    other.Play();
    EXPECT_EQ(OpenDevices(), 1u);
  }
  EXPECT_EQ(OpenDevices(), 0u);
}

// A media layer that knows no texts.
class SilentMedia : public HeadlessMediaControl {
 public:
  using HeadlessMediaControl::HeadlessMediaControl;
  bool ErrorText(uint32_t, std::string&) override { return false; }
};

TEST_F(WaveMidiTest, ACodeWithoutTextIsAnUnknownErrorCode) {
  SilentMedia media(desktop.Clock());
  TWaveMidi silent(media);
  silent.SetFileName(folder.Write("tune.xyz", kMidi));
  // The missing text must not hide the failure: Open still raises, and the player supplies a text
  // of its own.
  EXPECT_THROW(silent.Open(), EMCIDeviceError);
  EXPECT_EQ(silent.ErrorMessage(), "Unknown error code");
}

TEST(WaveMidiPropertiesTest, DeviceTypeAndFileNameArePublished) {
  HeadlessPlatform desktop;
  TWaveMidi player(desktop.Media());
  player.SetDeviceType(TMPDeviceTypes::dtSequencer);
  player.SetFileName("C:\\Temp\\1-5.MID");
  document::MemoryStream stream;
  ASSERT_TRUE(document::WriteComponentStream(stream, player));
  const std::string bytes = stream.Data();
  // \x0A and \x0B are the lengths of the names after them, 10 and 11. The literals are split
  // because D and d are hex digits and would otherwise be read as part of the escape.
  EXPECT_NE(bytes.find("\x0A" "DeviceType\x07\x0B" "dtSequencer"), std::string::npos);
  EXPECT_NE(bytes.find("\x08" "FileName"), std::string::npos);

  TWaveMidi again(desktop.Media());
  // Reading goes on from the current position, so the stream is rewound to the start of what was
  // written.
  stream.Seek(0);
  std::string error;
  ASSERT_TRUE(document::ReadComponentStream(stream, again, error)) << error;
  EXPECT_EQ(again.DeviceType(), TMPDeviceTypes::dtSequencer);
  EXPECT_EQ(again.FileName(), "C:\\Temp\\1-5.MID");

  // The value goes back to the default after a different one was written, so the second stream
  // shows that the current value decides what is stored.
  player.SetDeviceType(TMPDeviceTypes::dtAutoSelect);
  document::MemoryStream defaults;
  document::WriteComponentStream(defaults, player);
  EXPECT_EQ(defaults.Data().find("DeviceType"), std::string::npos) << "the default is not written";
}

}  // namespace
}  // namespace sound
