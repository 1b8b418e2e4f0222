/*
 * Drives one media device through its numeric id: Open obtains the id, Play and Stop pass it on,
 * and Close gives it back. The commands sent by these methods and by Mode leave their result in
 * lastError_, which ErrorMessage turns into text, so the text has to be fetched before another
 * command replaces the code.
 */
#include "sound/wave_midi.h"

namespace sound {
namespace {

std::string DeviceName(TMPDeviceTypes type) {
  switch (type) {
    case TMPDeviceTypes::dtSequencer: return "Sequencer";
    case TMPDeviceTypes::dtWaveAudio: return "WaveAudio";
    case TMPDeviceTypes::dtAutoSelect: break;
  }
  return {};
}

}  // namespace

TWaveMidi::~TWaveMidi() {
  if (deviceId_ != 0) media_.Close(deviceId_);
}

const document::PropertyList& TWaveMidi::Properties() const {
  using namespace document;
  static const PropertyList list(Component::Properties(), {
      EnumerationProperty<TWaveMidi>("DeviceType", {"dtAutoSelect", "dtSequencer", "dtWaveAudio"},
                                     &TWaveMidi::DeviceType, &TWaveMidi::SetDeviceType)
          .WithDefault(static_cast<int32_t>(TMPDeviceTypes::dtAutoSelect)),
      TextProperty<TWaveMidi>("FileName", &TWaveMidi::FileName, &TWaveMidi::SetFileName),
  });
  return list;
}

void TWaveMidi::Open() {
  if (opened_) Close();
  uint16_t id = 0;
  lastError_ = media_.Open(DeviceName(deviceType_), fileName_, id);
  // opened_ and deviceId_ are set only after this check, so the id of a refused open is never
  // recorded.
  if (lastError_ != platform::mci::kOk) throw EMCIDeviceError(ErrorMessage());
  opened_ = true;
  deviceId_ = id;
}

uint16_t TWaveMidi::RequireOpenDevice() const {
  if (!opened_) throw EMCIDeviceError(std::string(kNoDeviceOpen));
  return deviceId_;
}

uint32_t TWaveMidi::Play() {
  lastError_ = media_.Play(RequireOpenDevice());
  return lastError_;
}

uint32_t TWaveMidi::Stop() {
  lastError_ = media_.Stop(RequireOpenDevice());
  return lastError_;
}

void TWaveMidi::Close() {
  if (deviceId_ == 0) return;
  lastError_ = media_.Close(deviceId_);
  // After a refusal both fields keep their values, so a later Close or the destructor can try
  // again with the same id.
  if (lastError_ != platform::mci::kOk) return;
  opened_ = false;
  deviceId_ = 0;
}

int TWaveMidi::Mode() {
  uint32_t mode = 0;
  lastError_ = media_.StatusMode(deviceId_, mode);
  // Rebases the platform's number so that not ready becomes 0, as SoundMode counts it.
  return static_cast<int>(mode) - static_cast<int>(platform::mci::kModeNotReady);
}

std::string TWaveMidi::ErrorMessage() {
  std::string text;
  if (!media_.ErrorText(lastError_, text)) return std::string(kUnknownErrorCode);
  return text;
}

}  // namespace sound
