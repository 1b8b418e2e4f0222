// The desktop's media control layer (MCI): devices opened by file, played and stopped, with
// MCI's own result codes and error texts. One per process; several devices may be open.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// MCI result codes the program meets (0 is success).
namespace mci {
constexpr uint32_t kOk = 0;
constexpr uint32_t kInvalidDeviceId = 257;
constexpr uint32_t kInvalidDeviceName = 263;
constexpr uint32_t kFileNotFound = 275;
constexpr uint32_t kExtensionNotFound = 281;
constexpr uint32_t kMissingDeviceName = 292;
constexpr uint32_t kInvalidFile = 296;

// Status modes as MCI reports them.
constexpr uint32_t kModeNotReady = 524;
constexpr uint32_t kModeStop = 525;
constexpr uint32_t kModePlay = 526;
constexpr uint32_t kModeRecord = 527;
constexpr uint32_t kModeSeek = 528;
constexpr uint32_t kModePause = 529;
constexpr uint32_t kModeOpen = 530;
}  // namespace mci

class MediaControl {
 public:
  virtual ~MediaControl() = default;

  // MCI_OPEN with MCI_WAIT. deviceType empty: MCI picks the device from the element's file
  // extension; otherwise the device of that name ("Sequencer", "WaveAudio") is opened
  // (MCI_OPEN_TYPE). elementName empty: no element (MCI_OPEN_ELEMENT not set).
  // On success deviceId receives the new device's id (never 0); on failure it is untouched.
  virtual uint32_t Open(const std::string& deviceType, const std::string& elementName,
                        uint16_t& deviceId) = 0;
  // MCI_PLAY with MCI_NOTIFY and no callback window: returns as soon as playback has begun,
  // from the current position; nobody is told when it ends.
  virtual uint32_t Play(uint16_t deviceId) = 0;
  // MCI_STOP with MCI_WAIT.
  virtual uint32_t Stop(uint16_t deviceId) = 0;
  // MCI_CLOSE with MCI_WAIT.
  virtual uint32_t Close(uint16_t deviceId) = 0;
  // MCI_STATUS with MCI_STATUS_ITEM / MCI_STATUS_MODE; mode receives one of mci::kMode*.
  // On failure mode is set to 0.
  virtual uint32_t StatusMode(uint16_t deviceId, uint32_t& mode) = 0;
  // mciGetErrorString: the system's text for a result code; false when it knows none.
  virtual bool ErrorText(uint32_t code, std::string& text) = 0;
};

}  // namespace platform
