/*
 * Simulates media devices without sound: Open checks the device type and the first bytes of the
 * file, and playback is arithmetic on a clock. An open device holds a position and the time up to
 * which that position is accurate. Update brings both forward, and Play, Stop, StatusMode and
 * OpenDevices run it before they use or change the state. Device ids are the keys of devices_, and
 * results are MCI codes.
 */
#include "platform/headless/headless_media_control.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/headless/native_path.h"
#include "platform/mci_error_texts.h"

namespace platform::headless {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Extension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t separator = path.find_last_of("\\/");
  // A dot before the last separator belongs to a folder: "C:\a.b\song" has no extension.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return {};
  return Lower(path.substr(dot + 1));
}

// The device the system's extension table names for a file, or empty.
std::string DeviceForExtension(const std::string& extension) {
  struct Entry {
    std::string_view extension, device;
  };
  static constexpr std::array kTable = {
      Entry{"mid", "sequencer"}, Entry{"midi", "sequencer"}, Entry{"rmi", "sequencer"},
      Entry{"wav", "waveaudio"}, Entry{"mp3", "mpegvideo"},  Entry{"wma", "mpegvideo"},
      Entry{"mpg", "mpegvideo"}, Entry{"mpeg", "mpegvideo"},
  };
  for (const Entry& entry : kTable) {
    if (entry.extension == extension) return std::string(entry.device);
  }
  return {};
}

bool IsKnownDevice(const std::string& device) {
  return device == "sequencer" || device == "waveaudio" || device == "mpegvideo";
}

// Whether the first bytes of a file fit what the device plays.
bool LooksPlayable(const std::string& device, const unsigned char* head, size_t size) {
  auto starts = [&](size_t offset, const char* magic) {
    size_t n = std::strlen(magic);
    // The size test comes first, so a file shorter than the marker fails without comparing bytes
    // that were not read.
    return size >= offset + n && std::memcmp(head + offset, magic, n) == 0;
  };
  // A RIFF file names its content at offset 8, after the tag and a four-byte length.
  if (device == "sequencer") return starts(0, "MThd") || (starts(0, "RIFF") && starts(8, "RMID"));
  if (device == "waveaudio") return starts(0, "RIFF") && starts(8, "WAVE");
  static constexpr unsigned char kAsfHeader[4] = {0x30, 0x26, 0xB2, 0x75};
  // An MPEG audio frame starts with eleven set bits: 0xFF, then a byte such as 0xFB, whose top
  // three bits are set.
  bool mpegFrame = size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
  return starts(0, "ID3") || mpegFrame || (size >= 4 && std::memcmp(head, kAsfHeader, 4) == 0);
}

}  // namespace

uint32_t HeadlessMediaControl::Open(const std::string& deviceType, const std::string& elementName,
                                    uint16_t& deviceId) {
  if (deviceType.empty() && elementName.empty()) return mci::kMissingDeviceName;
  std::string device = Lower(deviceType);
  // Without a type the extension decides: "song.MID" opens the sequencer. A given type wins over
  // the extension but must be a known one.
  if (device.empty()) {
    device = DeviceForExtension(Extension(elementName));
    if (device.empty()) return mci::kExtensionNotFound;
  } else if (!IsKnownDevice(device)) {
    return mci::kInvalidDeviceName;
  }
  // A device opened by type alone has no file to check.
  if (!elementName.empty()) {
    FILE* file = std::fopen(NativePath(elementName).c_str(), "rb");
    if (!file) return mci::kFileNotFound;
    unsigned char head[16] = {};
    size_t size = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (!LooksPlayable(device, head, size)) return mci::kInvalidFile;
  }
  do {
    // Skips 0 and ids still open, so two open devices cannot share an id once the counter has
    // wrapped.
    ++lastId_;
  } while (lastId_ == 0 || devices_.count(lastId_));
  Device& opened = devices_[lastId_];
  opened.device = device;
  opened.element = elementName;
  // Copied here, so a later change of soundLength_ does not affect devices already open.
  opened.length = soundLength_;
  deviceId = lastId_;
  return mci::kOk;
}

HeadlessMediaControl::Device* HeadlessMediaControl::Find(uint16_t deviceId) {
  auto found = devices_.find(deviceId);
  return found == devices_.end() ? nullptr : &found->second;
}

void HeadlessMediaControl::Update(Device& device) {
  if (!device.playing) return;
  // The unsigned difference stays right when a 32-bit clock wraps.
  uint32_t elapsed = clock_.Now() - device.playStart;
  uint32_t left = device.length - device.position;
  // With length 1000 and position 400, 700 elapsed exceeds the 600 left, so the device stops at
  // 1000. With 250 elapsed it moves to 650, and playStart moves by 250 too, so that time is not
  // counted again.
  if (elapsed >= left) {
    device.position = device.length;
    device.playing = false;
  } else {
    device.position += elapsed;
    device.playStart += elapsed;
  }
}

uint32_t HeadlessMediaControl::Play(uint16_t deviceId) {
  Device* device = Find(deviceId);
  if (!device) return mci::kInvalidDeviceId;
  Update(*device);
  // A device already playing keeps its start time. One at its end stays stopped, and the call
  // still returns kOk.
  if (!device->playing && device->position < device->length) {
    device->playing = true;
    device->playStart = clock_.Now();
  }
  return mci::kOk;
}

uint32_t HeadlessMediaControl::Stop(uint16_t deviceId) {
  Device* device = Find(deviceId);
  if (!device) return mci::kInvalidDeviceId;
  // Must precede clearing playing, or the time since the last update would be lost; a later Play
  // resumes from this position.
  Update(*device);
  device->playing = false;
  return mci::kOk;
}

uint32_t HeadlessMediaControl::Close(uint16_t deviceId) {
  // erase returns the number of entries removed, so 0 means an unknown id.
  return devices_.erase(deviceId) ? mci::kOk : mci::kInvalidDeviceId;
}

uint32_t HeadlessMediaControl::StatusMode(uint16_t deviceId, uint32_t& mode) {
  Device* device = Find(deviceId);
  if (!device) {
    // Set on failure as well, so the caller does not read an old value.
    mode = 0;
    return mci::kInvalidDeviceId;
  }
  Update(*device);
  mode = device->playing ? mci::kModePlay : mci::kModeStop;
  return mci::kOk;
}

bool HeadlessMediaControl::ErrorText(uint32_t code, std::string& text) {
  return MciErrorText(code, text);
}

std::vector<HeadlessMediaControl::DeviceRecord> HeadlessMediaControl::OpenDevices() {
  std::vector<DeviceRecord> records;
  for (auto& [id, device] : devices_) {
    // Without this a sound that has run out would still be listed as playing.
    Update(device);
    records.push_back({id, device.device, device.element, device.playing ? mci::kModePlay : mci::kModeStop,
                       device.position});
  }
  return records;
}

}  // namespace platform::headless
