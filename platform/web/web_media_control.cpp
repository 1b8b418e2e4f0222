/*
 * Plays sounds through the page's audio while answering with MCI device ids and error codes. Open
 * picks a device from the type or the file extension, checks that the bytes are something the
 * browser can play, and registers an id once the host accepts them. Play, Stop, Close and
 * StatusMode accept only ids in that set, so Open must come first and Close ends an id's use.
 */
#include "platform/web/web_media_control.h"

#include <vector>

#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "platform/mci_error_texts.h"
#include "platform/web/host.h"

namespace platform::web {
namespace {

enum class Device { Unknown, Wave, Mpeg, Sequencer };

// kind for host_audio_open.
constexpr int32_t kWave = 1;
constexpr int32_t kMp3 = 2;

std::string Lower(std::string text) {
  for (char& c : text) c = LowerCaseAscii(c);
  return text;
}

Device DeviceByName(const std::string& name) {
  const std::string device = Lower(name);
  if (device == "waveaudio") return Device::Wave;
  if (device == "mpegvideo") return Device::Mpeg;
  if (device == "sequencer") return Device::Sequencer;
  return Device::Unknown;
}

// Only the text after the last dot counts, in any letter case: "a.b.MP3" is Mpeg. A name without a
// dot is Unknown.
Device DeviceByExtension(const std::string& path) {
  const std::string name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return Device::Unknown;
  const std::string extension = Lower(name.substr(dot + 1));
  if (extension == "wav") return Device::Wave;
  if (extension == "mp3" || extension == "wma" || extension == "mpg" || extension == "mpeg") return Device::Mpeg;
  if (extension == "mid" || extension == "midi" || extension == "rmi") return Device::Sequencer;
  return Device::Unknown;
}

// What the browser plays: RIFF WAVE, and MPEG audio (an ID3 tag or a frame sync). Windows Media
// (ASF) and MIDI it cannot.
int32_t BrowserKind(Device device, const std::vector<uint8_t>& bytes) {
  auto starts = [&](size_t at, const char* text) {
    for (size_t i = 0; text[i]; ++i) {
      // The bounds test sits inside the loop, so a file shorter than the mark simply does not
      // match.
      if (at + i >= bytes.size() || bytes[at + i] != static_cast<uint8_t>(text[i])) return false;
    }
    return true;
  };
  // Bytes 4 to 7 between the two marks hold the RIFF length and are not compared.
  if (device == Device::Wave && starts(0, "RIFF") && starts(8, "WAVE")) return kWave;
  // A frame sync is eleven set bits: FF FB passes, since FB & E0 is E0.
  const bool mpegFrame = bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
  if (device == Device::Mpeg && (starts(0, "ID3") || mpegFrame)) return kMp3;
  return 0;
}

}  // namespace

uint32_t WebMediaControl::Open(const std::string& deviceType, const std::string& elementName,
                               uint16_t& deviceId) {
  if (elementName.empty()) return deviceType.empty() ? mci::kMissingDeviceName : mci::kInvalidDeviceName;
  // A given device type wins over the extension, which is then not looked at.
  const Device device = deviceType.empty() ? DeviceByExtension(elementName) : DeviceByName(deviceType);
  if (device == Device::Unknown) return deviceType.empty() ? mci::kExtensionNotFound : mci::kInvalidDeviceName;
  // The card's sound is a held file: read in place, since it may be most of the card.
  std::vector<uint8_t> read;
  const std::vector<uint8_t>* bytes = files_.Held(elementName);
  if (!bytes) {
    // The named file must be readable even when the page's own sound ends up being played.
    if (!files_.ReadWholeFile(elementName, read)) return mci::kFileNotFound;
    bytes = &read;
  }
  int32_t kind = BrowserKind(device, *bytes);
  // A Sequencer device always gets here with kind 0, as do Wave and Mpeg files whose bytes do not
  // match their device.
  if (kind == 0 && !pageSound_.empty()) {
    bytes = &pageSound_;
    kind = kMp3;
  }
  if (kind == 0) return mci::kInvalidFile;
  // A counter that wraps to 0 is stepped once more, so 0 is never given out.
  const uint16_t id = ++lastId_ == 0 ? ++lastId_ : lastId_;
  if (host_audio_open(id, bytes->data(), static_cast<int32_t>(bytes->size()), kind) != 0) return mci::kInvalidFile;
  // The id is recorded and handed back only after the host took the bytes; a refusal leaves
  // deviceId untouched.
  devices_.insert(id);
  deviceId = id;
  return mci::kOk;
}

uint32_t WebMediaControl::Play(uint16_t deviceId) {
  if (!devices_.count(deviceId)) return mci::kInvalidDeviceId;
  host_audio_play(deviceId);
  return mci::kOk;
}

uint32_t WebMediaControl::Stop(uint16_t deviceId) {
  if (!devices_.count(deviceId)) return mci::kInvalidDeviceId;
  host_audio_stop(deviceId);
  return mci::kOk;
}

uint32_t WebMediaControl::Close(uint16_t deviceId) {
  // Erasing both tests and forgets the id, so a second Close gets kInvalidDeviceId and the host is
  // told once.
  if (!devices_.erase(deviceId)) return mci::kInvalidDeviceId;
  host_audio_close(deviceId);
  return mci::kOk;
}

uint32_t WebMediaControl::StatusMode(uint16_t deviceId, uint32_t& mode) {
  // Set before the id is checked, so an unknown device leaves a defined value.
  mode = 0;
  if (!devices_.count(deviceId)) return mci::kInvalidDeviceId;
  mode = host_audio_playing(deviceId) ? mci::kModePlay : mci::kModeStop;
  return mci::kOk;
}

bool WebMediaControl::ErrorText(uint32_t code, std::string& text) { return MciErrorText(code, text); }

}  // namespace platform::web
