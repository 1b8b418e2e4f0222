// Prints the icon the shell shows for a program file, as "WIDTHxHEIGHT #RRGGBB": the large
// icon's size and the colour of its centre pixel.
//   icon_probe FILE
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::wstring path(MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, path.data(), static_cast<int>(path.size()));
  HICON large = nullptr;
  ICONINFO info{};
  BITMAP bitmap{};
  if (ExtractIconExW(path.c_str(), 0, &large, nullptr, 1) != 1 || large == nullptr || !GetIconInfo(large, &info) ||
      GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) == 0) {
    std::puts("no icon");
    return 1;
  }
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = bitmap.bmWidth;
  format.bmiHeader.biHeight = -bitmap.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  std::vector<DWORD> pixels(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  const DWORD centre = pixels[static_cast<size_t>(bitmap.bmHeight / 2) * bitmap.bmWidth + bitmap.bmWidth / 2];
  std::printf("%ldx%ld #%06lX\n", bitmap.bmWidth, bitmap.bmHeight, centre & 0xFFFFFF);
  return 0;
}
