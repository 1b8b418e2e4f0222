/*
 * Converts between the program's UTF-8 or ANSI texts and the wide strings Windows takes; UTF-8
 * passes through the shared UTF-16 helpers, ANSI through the system.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include "platform/utf16.h"

namespace platform::win32 {

// The conversions copy unit by unit, which needs units of equal size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide calls take UTF-16");

std::wstring WideFromUtf8(std::string_view utf8) {
  const std::u16string utf16 = Utf16FromUtf8(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Utf8FromWide(std::wstring_view wide) {
  return Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::wstring WideFromAnsi(std::string_view ansi) {
  if (ansi.empty()) return {};
  // Without a buffer the call only counts the units needed.
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
  return wide;
}

}  // namespace platform::win32
