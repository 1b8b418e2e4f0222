// A window of the Win32 desktop: a borderless popup (the card, the backdrop) or a dialog-style
// window with caption and close box (the about window). Its client image is a software bitmap
// shown through a DIB; children come and go with the change of parent used for full screen.
// Everything the core sees is in card pixels: on a monitor of 200 % and more each card pixel
// takes scale × scale screen pixels (see dpi_scale.h), and sizes, positions, mouse positions
// and the client image are converted here.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "gfx/rect.h"
#include "platform/window.h"

namespace platform::win32 {

class Win32Platform;
class Win32TextPanel;

class Win32Window : public Window {
 public:
  static constexpr const char* kClassName = "VellumioWindow";
  static void RegisterWindowClass(HINSTANCE instance);

  Win32Window(Win32Platform& desktop, const WindowStyle& style);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void SetBounds(const Rect& bounds) override;
  Rect Bounds() const override;
  Size ClientSize() const override;
  Size FrameExtent() const override;
  void SetVisible(bool visible) override;
  bool Visible() const override;
  void SetParent(Window* parent) override;
  Window* Parent() const override { return parent_; }
  void BringToFront() override;
  void SetCaption(const std::string& caption) override;
  void SetTooltip(const std::string& text) override;
  void SetCursorShape(CursorShape shape) override;
  void SetMouseCapture(bool captured) override;
  void PresentParts(const gfx::Bitmap& image, int x, int y, std::span<const Rect> parts) override;
  void Invalidate() override;
  int RunModal() override;
  void EndModal(int result) override;

  HWND Handle() const { return window_; }
  // Screen pixels per card pixel.
  int Scale() const { return scale_; }
  bool IsMainWindow() const { return style_.mainWindow; }

  // Message panels inside this window, which get their colours from it.
  void AttachPanel(Win32TextPanel* panel) { panels_.push_back(panel); }
  void DetachPanel(Win32TextPanel* panel);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void ShowClientImage(HDC dc);
  // Shows an image placed at (x, y) of the client image, each pixel a scale × scale block.
  void ShowImage(HDC dc, const gfx::Bitmap& image, int x, int y) const;
  // Sets the pixels into the DC as they are, their top-left corner at (left, top).
  static void SendPixels(HDC dc, const gfx::Bitmap& pixels, int left, int top);
  void FitClientImage();
  // The frame's size in screen pixels.
  Size ScreenFrameExtent() const;
  // The outer size in screen pixels of the window with these outer bounds in card pixels.
  Size ScreenSizeOf(const Rect& bounds) const;
  // Takes on another scale, keeping the size in card pixels and the top-left corner at the
  // given place (screen pixels, in the parent's client area for a child).
  void Rescale(int scale, POINT topLeft);
  void DpiChanged(UINT dpi, const RECT& suggested);
  bool SetCursorFor(HWND under, UINT hitTest);
  // The main window when it lies inside this one (the card inside the backdrop), else nullptr.
  Win32Window* MainWindowInside() const;
  void Close();
  // True when the key was handled here.
  bool Key(UINT message, WPARAM key);
  void Mouse(UINT message, LPARAM lParam);
  LRESULT PanelColours(HWND control, HDC dc);

  Win32Platform& desktop_;
  WindowStyle style_;
  HWND window_ = nullptr;
  Window* parent_ = nullptr;
  gfx::Bitmap clientImage_;
  CursorShape cursor_ = CursorShape::Arrow;
  HWND tooltip_ = nullptr;
  std::string tooltipText_;
  int scale_ = 1;
  bool painting_ = false;
  bool modal_ = false;
  std::optional<int> modalResult_;
  std::vector<Win32TextPanel*> panels_;
};

}  // namespace platform::win32
