// TWaveMidi: plays one sound file (MIDI, WAV, MP3 or WMA) once through the desktop's media
// control layer. Playback is fire-and-forget: nobody is told when the sound ends; Mode() asks
// the device whenever a caller needs to know.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "document/component.h"
#include "platform/media_control.h"

namespace sound {

// Which device to ask for; with dtAutoSelect the file's extension decides.
enum class TMPDeviceTypes : uint8_t { dtAutoSelect, dtSequencer, dtWaveAudio };

// Raised by Open when the device refuses (with the device's error text), and by Play and Stop
// without an open device.
class EMCIDeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kNoDeviceOpen = "No MCI device open";
inline constexpr std::string_view kUnknownErrorCode = "Unknown error code";

// What Mode() returns, the device's status mode counted from "not ready".
enum SoundMode : int {
  kModeNotReady = 0,
  kModeStopped = 1,
  kModePlaying = 2,
  kModeRecording = 3,
  kModeSeeking = 4,
  kModePaused = 5,
  kModeOpen = 6,
};

class TWaveMidi : public document::Component {
 public:
  explicit TWaveMidi(platform::MediaControl& media) : media_(media) {}
  // Closes a device that is still open.
  ~TWaveMidi() override;
  TWaveMidi(const TWaveMidi&) = delete;
  TWaveMidi& operator=(const TWaveMidi&) = delete;

  const char* ClassName() const override { return "TWaveMidi"; }
  // DeviceType (default dtAutoSelect), FileName.
  const document::PropertyList& Properties() const override;

  TMPDeviceTypes DeviceType() const { return deviceType_; }
  void SetDeviceType(TMPDeviceTypes type) { deviceType_ = type; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

  // Opens FileName on the chosen device, closing an open one first. Raises EMCIDeviceError
  // with ErrorMessage() when the device refuses; the player then stays as it was.
  void Open();
  // Starts playing (a freshly opened file from its beginning) and returns at once. Returns the device's result code
  // (also in LastError); raises EMCIDeviceError only when no device is open.
  uint32_t Play();
  uint32_t Stop();
  // Closes the device, if any; when the device refuses it stays open. Never raises.
  void Close();
  // The device's status mode (SoundMode); never kModePlaying without an open device.
  int Mode();
  // The device's text for LastError, or "Unknown error code".
  std::string ErrorMessage();

  bool Opened() const { return opened_; }
  uint16_t DeviceID() const { return deviceId_; }
  // The result of the last command sent; 0 is success.
  uint32_t LastError() const { return lastError_; }

 private:
  uint16_t RequireOpenDevice() const;

  platform::MediaControl& media_;
  bool opened_ = false;
  uint16_t deviceId_ = 0;
  TMPDeviceTypes deviceType_ = TMPDeviceTypes::dtAutoSelect;
  uint32_t lastError_ = 0;
  std::string fileName_;
};

}  // namespace sound
