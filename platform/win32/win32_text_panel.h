// The message panel: a multi-line EDIT control inside a window, flat, with the desktop's
// default font (bold or not), an optional single-line border and vertical scroll bar, and its
// own text and background colours, which the parent window hands it on WM_CTLCOLOREDIT. Its
// place and font follow the parent's scale.
#pragma once

#include <windows.h>

#include "platform/text_panel.h"

namespace platform::win32 {

class GdiTextRenderer;
class Win32Window;

class Win32TextPanel : public TextPanel {
 public:
  Win32TextPanel(Win32Window& parent, GdiTextRenderer& fonts);
  ~Win32TextPanel() override;
  Win32TextPanel(const Win32TextPanel&) = delete;
  Win32TextPanel& operator=(const Win32TextPanel&) = delete;

  void SetText(const std::string& text) override;
  std::string Text() const override;
  void SetTextColour(gfx::Colour colour) override;
  gfx::Colour TextColour() const override { return textColour_; }
  void SetBackgroundColour(gfx::Colour colour) override;
  gfx::Colour BackgroundColour() const override { return background_; }
  void SetBold(bool bold) override;
  void SetBorder(bool single) override;
  bool Border() const override;
  void SetVerticalScrollBar(bool shown) override;
  void SetReadOnly(bool readOnly) override;
  void SetBounds(const Rect& bounds) override;
  Rect Bounds() const override;
  void SetVisible(bool visible) override;
  bool Visible() const override;

  HWND Handle() const { return control_; }
  // Sets the colours into the control's DC; returns the brush for its background.
  HBRUSH PrepareColours(HDC dc);
  // The parent window's scale has changed: size, place and font follow it.
  void Rescale();
  // The parent window is being destroyed, and the control with it.
  void Orphan();

 private:
  void SetStyleBit(LONG bit, bool on);

  Win32Window* parent_;
  GdiTextRenderer& fonts_;
  HWND control_ = nullptr;
  HBRUSH brush_ = nullptr;
  Rect bounds_;  // in card pixels
  bool bold_ = false;
  gfx::Colour textColour_ = 0x000000;
  gfx::Colour background_ = 0xFFFFFF;
};

}  // namespace platform::win32
