/*
 * Checks the headless MediaControl: which result code Open gives for a device name and file, and
 * how play, stop and status follow the simulated tick clock. A device id from Open is the handle
 * for the later calls until Close ends it. No real time passes: tests set a sound length, move
 * desktop.Clock() and read the mode, so the end of a sound can be hit to the tick. Files are real
 * ones in a scratch folder.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform_test_files.h"

namespace platform::headless {
namespace {

// The length is passed explicitly because the data holds zero bytes, at which a plain C string
// conversion would stop.
const std::string kMidi = std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
const std::string kWave = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);

class MediaControlTest : public ::testing::Test {
 protected:
  HeadlessPlatform desktop;
  MediaControl& media = desktop.Media();
  ScratchFolder folder;

  // Reads 0 when the status call fails, so comparing with a mode constant also catches an invalid
  // id.
  uint32_t Mode(uint16_t id) {
    uint32_t mode = 0;
    media.StatusMode(id, mode);
    return mode;
  }
};

struct OpenCase {
  const char* name;
  std::string deviceType;
  // For example "-gone.mid" yields the path of gone.mid in the scratch folder without writing it,
  // which gives the file-not-found case.
  std::string fileName;  // empty: no element; "-" prefix: not created
  std::string bytes;
  uint32_t expected;
};

class MediaOpenTest : public MediaControlTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(MediaOpenTest, ResultCode) {
  const OpenCase& c = GetParam();
  std::string element;
  if (!c.fileName.empty()) {
    element = c.fileName[0] == '-' ? folder.Path() + "/" + c.fileName.substr(1) : folder.Write(c.fileName, c.bytes);
  }
  uint16_t id = 0;
  EXPECT_EQ(media.Open(c.deviceType, element, id), c.expected);
  // The id is non-zero exactly when opening succeeded, so a failed Open leaves the caller's 0 in
  // place or writes 0.
  EXPECT_EQ(id != 0, c.expected == mci::kOk);
}

// The pairs fix the order of the decisions: a named device makes an unknown extension acceptable,
// but an unknown device name fails even for a good .mid file. Without a name the extension chooses
// the device, ignoring case, and the content must then fit it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaOpenTest,
    ::testing::Values(OpenCase{"MidiByExtension", "", "tune.MID", kMidi, mci::kOk},
                      OpenCase{"WaveByExtension", "", "tune.wav", kWave, mci::kOk},
                      OpenCase{"Mp3ByExtension", "", "tune.mp3", "ID3\3\0", mci::kOk},
                      OpenCase{"WmaByExtension", "", "tune.wma", "\x30\x26\xB2\x75\x8E\x66", mci::kOk},
                      OpenCase{"UnknownExtension", "", "tune.xyz", kMidi, mci::kExtensionNotFound},
                      OpenCase{"NoExtension", "", "tune", kMidi, mci::kExtensionNotFound},
                      OpenCase{"MissingFile", "", "-gone.mid", "", mci::kFileNotFound},
                      OpenCase{"NotAMidiFile", "", "tune.mid", "hello", mci::kInvalidFile},
                      OpenCase{"EmptyFile", "", "tune.wav", "", mci::kInvalidFile},
                      OpenCase{"DeviceByNameOverridesExtension", "WaveAudio", "tune.xyz", kWave, mci::kOk},
                      OpenCase{"UnknownDeviceName", "Theremin", "tune.mid", kMidi, mci::kInvalidDeviceName},
                      OpenCase{"NothingToOpen", "", "", "", mci::kMissingDeviceName}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaControlTest, SoundPlaysForItsLengthOnTheTickClockThenStops) {
  desktop.HeadlessMedia().SetSoundLength(3000);
  desktop.Clock().Set(50000);
  uint16_t id = 0;
  ASSERT_EQ(media.Open("", folder.Write("song.mid", kMidi), id), mci::kOk);
  EXPECT_EQ(Mode(id), mci::kModeStop);

  EXPECT_EQ(media.Play(id), mci::kOk);
  // Playing began at 50000 with a length of 3000: at 52999 the sound still plays, and at 53000 it
  // has ended.
  desktop.Clock().Advance(2999);
  EXPECT_EQ(Mode(id), mci::kModePlay);
  desktop.Clock().Advance(1);
  EXPECT_EQ(Mode(id), mci::kModeStop);
  // Having reached its end, the device stays open and stopped; playing again plays nothing.
  EXPECT_EQ(media.Play(id), mci::kOk);
  EXPECT_EQ(Mode(id), mci::kModeStop);
}

TEST_F(MediaControlTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
  desktop.HeadlessMedia().SetSoundLength(1000);
  uint16_t id = 0;
  ASSERT_EQ(media.Open("", folder.Write("song.wav", kWave), id), mci::kOk);
  media.Play(id);
  desktop.Clock().Advance(600);
  EXPECT_EQ(media.Stop(id), mci::kOk);
  // Time spent stopped does not count. 600 of 1000 ticks were played, so 400 remain: after 399
  // more it still plays, and one tick later it ends.
  desktop.Clock().Advance(5000);
  EXPECT_EQ(Mode(id), mci::kModeStop);
  media.Play(id);
  desktop.Clock().Advance(399);
  EXPECT_EQ(Mode(id), mci::kModePlay);
  desktop.Clock().Advance(1);
  EXPECT_EQ(Mode(id), mci::kModeStop);
}

TEST_F(MediaControlTest, PlayingAcrossTheTickCountWrap) {
  desktop.HeadlessMedia().SetSoundLength(100);
  // The clock wraps 16 ticks after this start, so 50 ticks later it reads 34, less than the start
  // value. Elapsed time must come from 32-bit unsigned subtraction, which still gives 50.
  desktop.Clock().Set(0xFFFFFFF0u);
  uint16_t id = 0;
  ASSERT_EQ(media.Open("", folder.Write("song.mid", kMidi), id), mci::kOk);
  media.Play(id);
  desktop.Clock().Advance(50);
  EXPECT_EQ(Mode(id), mci::kModePlay);
  desktop.Clock().Advance(50);
  EXPECT_EQ(Mode(id), mci::kModeStop);
}

TEST_F(MediaControlTest, ClosedOrUnknownDevicesAreInvalid) {
  uint16_t id = 0;
  ASSERT_EQ(media.Open("", folder.Write("song.mid", kMidi), id), mci::kOk);
  EXPECT_EQ(media.Close(id), mci::kOk);
  // A junk start value shows that StatusMode writes 0 to the mode even when it fails.
  uint32_t mode = 1234;
  EXPECT_EQ(media.StatusMode(id, mode), mci::kInvalidDeviceId);
  EXPECT_EQ(mode, 0u);
  EXPECT_EQ(media.Play(id), mci::kInvalidDeviceId);
  EXPECT_EQ(media.Stop(id), mci::kInvalidDeviceId);
  EXPECT_EQ(media.Close(id), mci::kInvalidDeviceId);
  EXPECT_EQ(media.StatusMode(0, mode), mci::kInvalidDeviceId);
}

TEST_F(MediaControlTest, EachOpenGetsItsOwnDevice) {
  uint16_t first = 0, second = 0;
  const std::string path = folder.Write("song.mid", kMidi);
  ASSERT_EQ(media.Open("", path, first), mci::kOk);
  // Opening the same file twice must not share a device, or stopping one sound would stop the
  // other.
  ASSERT_EQ(media.Open("", path, second), mci::kOk);
  EXPECT_NE(first, second);
  auto devices = desktop.HeadlessMedia().OpenDevices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].device, "sequencer");
  EXPECT_EQ(devices[0].element, path);
}

TEST_F(MediaControlTest, WindowsStylePathsReachTheFile) {
  uint16_t id = 0;
  std::string path = folder.Write("song.mid", kMidi);
  // The separators of the whole path are turned round, the root included, so Open has to convert
  // them before it looks for the file.
  std::replace(path.begin(), path.end(), '/', '\\');
  EXPECT_EQ(media.Open("", path, id), mci::kOk);
}

TEST_F(MediaControlTest, ErrorTextsAreTheSystemsOwn) {
  std::string text;
  ASSERT_TRUE(media.ErrorText(mci::kExtensionNotFound, text));
  EXPECT_EQ(text, "Cannot determine the device type from the given filename extension.");
  ASSERT_TRUE(media.ErrorText(mci::kFileNotFound, text));
  EXPECT_EQ(text, "Cannot find the specified file. Make sure the path and filename are correct.");
  // An unknown code must leave the caller's text as it was, so callers can put a fallback there
  // beforehand.
  text = "unchanged";
  EXPECT_FALSE(media.ErrorText(99999, text));
  EXPECT_EQ(text, "unchanged");
}

}  // namespace
}  // namespace platform::headless
