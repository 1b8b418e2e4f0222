#include "platform/win32/mci_media_control.h"

#include <windows.h>
#include <mmsystem.h>

#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// MCI's error texts are short; this is the buffer size its documentation asks for, many times over.
constexpr UINT kErrorTextSize = 4096;

uint32_t Send(uint16_t deviceId, UINT command, DWORD_PTR flags, void* parameters) {
  return static_cast<uint32_t>(mciSendCommandW(deviceId, command, flags, reinterpret_cast<DWORD_PTR>(parameters)));
}

// MCI's file layer may hand the name on to OpenFile, which takes ANSI names shorter than 128
// characters. A name that does not fit goes by its short (8.3) form, which always does.
std::wstring MciFileName(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  BOOL lossy = FALSE;
  const int ansiLength =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &lossy);
  if (ansiLength > 0 && ansiLength <= OFS_MAXPATHNAME && !lossy) return wide;
  wchar_t shortName[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(wide.c_str(), shortName, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(shortName, length) : wide;
}

}  // namespace

uint32_t MciMediaControl::Open(const std::string& deviceType, const std::string& elementName, uint16_t& deviceId) {
  const std::wstring type = WideFromUtf8(deviceType);
  const std::wstring element = elementName.empty() ? std::wstring() : MciFileName(elementName);
  MCI_OPEN_PARMSW parameters{};
  DWORD_PTR flags = MCI_WAIT;
  if (!type.empty()) {
    parameters.lpstrDeviceType = type.c_str();
    flags |= MCI_OPEN_TYPE;
  }
  if (!element.empty()) {
    parameters.lpstrElementName = element.c_str();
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
