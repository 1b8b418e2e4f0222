// MCI as the headless desktop plays it: devices chosen by name or by the file's extension,
// files checked for existence and for the device's format, MCI's own codes and texts, and a
// sound that plays for a settable length measured on the tick clock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/tick_clock.h"
#include "platform/media_control.h"

namespace platform::headless {

class HeadlessMediaControl : public MediaControl {
 public:
  struct DeviceRecord {
    uint16_t id = 0;
    std::string device;   // "sequencer", "waveaudio" or "mpegvideo"
    std::string element;  // the file name as given
    uint32_t mode = 0;    // mci::kModePlay or mci::kModeStop
    uint32_t position = 0;  // milliseconds into the sound
  };

  explicit HeadlessMediaControl(const TickClock& clock) : clock_(clock) {}

  uint32_t Open(const std::string& deviceType, const std::string& elementName, uint16_t& deviceId) override;
  uint32_t Play(uint16_t deviceId) override;
  uint32_t Stop(uint16_t deviceId) override;
  uint32_t Close(uint16_t deviceId) override;
  uint32_t StatusMode(uint16_t deviceId, uint32_t& mode) override;
  bool ErrorText(uint32_t code, std::string& text) override;

  // How long every sound opened from now on plays, in milliseconds.
  void SetSoundLength(uint32_t milliseconds) { soundLength_ = milliseconds; }
  // The open devices, by id.
  std::vector<DeviceRecord> OpenDevices();

 private:
  struct Device {
    std::string device;
    std::string element;
    uint32_t length = 0;
    uint32_t position = 0;
    bool playing = false;
    uint32_t playStart = 0;  // tick count when playing began from position
  };

  Device* Find(uint16_t deviceId);
  // Brings a playing device up to the clock: it stops by itself at its end.
  void Update(Device& device);

  const TickClock& clock_;
  uint32_t soundLength_ = 5000;
  uint16_t lastId_ = 0;
  std::map<uint16_t, Device> devices_;
};

}  // namespace platform::headless
