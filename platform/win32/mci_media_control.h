// MCI through mciSendCommandW (file names as UTF-16): each call sends one command with the
// flags the media control interface names and returns MCI's own result code.
#pragma once

#include "platform/media_control.h"

namespace platform::win32 {

class MciMediaControl : public MediaControl {
 public:
  uint32_t Open(const std::string& deviceType, const std::string& elementName, uint16_t& deviceId) override;
  uint32_t Play(uint16_t deviceId) override;
  uint32_t Stop(uint16_t deviceId) override;
  uint32_t Close(uint16_t deviceId) override;
  uint32_t StatusMode(uint16_t deviceId, uint32_t& mode) override;
  bool ErrorText(uint32_t code, std::string& text) override;
};

}  // namespace platform::win32
