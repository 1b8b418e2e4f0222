// MCI over the browser's audio: WAV and MP3 play in an audio element; MIDI and WMA, which
// browsers cannot play, play as the MP3 the page carries for them, and without one open as a
// file the device cannot play, with MCI's own error.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/media_control.h"
#include "platform/web/web_file_system.h"

namespace platform::web {

class WebMediaControl : public MediaControl {
 public:
  explicit WebMediaControl(WebFileSystem& files) : files_(files) {}

  uint32_t Open(const std::string& deviceType, const std::string& elementName, uint16_t& deviceId) override;
  uint32_t Play(uint16_t deviceId) override;
  uint32_t Stop(uint16_t deviceId) override;
  uint32_t Close(uint16_t deviceId) override;
  uint32_t StatusMode(uint16_t deviceId, uint32_t& mode) override;
  bool ErrorText(uint32_t code, std::string& text) override;

  // The card's MIDI or WMA sound as MP3, made when the page was written: it plays in place of
  // the sound the browser cannot play. A page holds one card, so that sound is always its own.
  void SetPageSound(std::vector<uint8_t> mp3) { pageSound_ = std::move(mp3); }

 private:
  WebFileSystem& files_;
  uint16_t lastId_ = 0;
  std::set<uint16_t> devices_;
  std::vector<uint8_t> pageSound_;
};

}  // namespace platform::web
