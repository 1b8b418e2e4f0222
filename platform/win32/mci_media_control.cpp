#include "platform/win32/mci_media_control.h"

#include <windows.h>
#include <mmsystem.h>

namespace platform::win32 {
namespace {

// MCI's error texts are short; this is the buffer size its documentation asks for, many times over.
constexpr UINT kErrorTextSize = 4096;

uint32_t Send(uint16_t deviceId, UINT command, DWORD_PTR flags, void* parameters) {
  return static_cast<uint32_t>(mciSendCommandA(deviceId, command, flags, reinterpret_cast<DWORD_PTR>(parameters)));
}

}  // namespace

uint32_t MciMediaControl::Open(const std::string& deviceType, const std::string& elementName, uint16_t& deviceId) {
  MCI_OPEN_PARMSA parameters{};
  DWORD_PTR flags = MCI_WAIT;
  if (!deviceType.empty()) {
    parameters.lpstrDeviceType = deviceType.c_str();
    flags |= MCI_OPEN_TYPE;
  }
  if (!elementName.empty()) {
    parameters.lpstrElementName = elementName.c_str();
    flags |= MCI_OPEN_ELEMENT;
  }
  const uint32_t result = Send(0, MCI_OPEN, flags, &parameters);
  if (result == 0) deviceId = static_cast<uint16_t>(parameters.wDeviceID);
  return result;
}

uint32_t MciMediaControl::Play(uint16_t deviceId) {
  // No callback window: nobody hears of the end; the mode tells it.
  MCI_PLAY_PARMS parameters{};
  return Send(deviceId, MCI_PLAY, MCI_NOTIFY, &parameters);
}

uint32_t MciMediaControl::Stop(uint16_t deviceId) {
  MCI_GENERIC_PARMS parameters{};
  return Send(deviceId, MCI_STOP, MCI_WAIT, &parameters);
}

uint32_t MciMediaControl::Close(uint16_t deviceId) {
  MCI_GENERIC_PARMS parameters{};
  return Send(deviceId, MCI_CLOSE, MCI_WAIT, &parameters);
}

uint32_t MciMediaControl::StatusMode(uint16_t deviceId, uint32_t& mode) {
  MCI_STATUS_PARMS parameters{};
  parameters.dwItem = MCI_STATUS_MODE;
  const uint32_t result = Send(deviceId, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM, &parameters);
  mode = result == 0 ? static_cast<uint32_t>(parameters.dwReturn) : 0;
  return result;
}

bool MciMediaControl::ErrorText(uint32_t code, std::string& text) {
  char buffer[kErrorTextSize] = {};
  if (!mciGetErrorStringA(code, buffer, kErrorTextSize)) return false;
  text = buffer;
  return true;
}

}  // namespace platform::win32
