/*
 * Wraps an EDIT control that the parent window knows about: the constructor attaches the panel and
 * the destructor detaches it, unless Orphan has cut the link because the parent went first.
 * Methods still work without a control, storing colours and bounds but touching no window. Colours
 * are stored and a repaint requested; they reach the screen when PrepareColours is called for the
 * control's DC. Bounds are kept in card pixels and multiplied by the parent's scale.
 */
#include "platform/win32/win32_text_panel.h"

#include "platform/win32/dpi_scale.h"
#include "platform/win32/gdi_text_renderer.h"
#include "platform/win32/win32_window.h"

namespace platform::win32 {

Win32TextPanel::Win32TextPanel(Win32Window& parent, GdiTextRenderer& fonts) : parent_(&parent), fonts_(fonts) {
  // Flat: no sunken client edge. Lines wrap (no horizontal scrolling) and Return breaks them.
  control_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0,
                             0, 0, parent.Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  brush_ = CreateSolidBrush(background_);
  if (control_) {
    SendMessageA(control_, EM_SETLIMITTEXT, 0, 0);  // as long as the system allows, not 32 KB
    // Gives the control its first font; without one it would draw in the system font.
    SetBold(false);
  }
  parent.AttachPanel(this);
}

// Detaches first, so the parent no longer refers to the panel while the control goes. The brush
// goes last, as the control may paint with it until then.
Win32TextPanel::~Win32TextPanel() {
  if (parent_) parent_->DetachPanel(this);
  if (control_) DestroyWindow(control_);
  if (brush_) DeleteObject(brush_);
}

// The control is destroyed along with its parent, so both pointers are dropped and the destructor
// leaves them alone. The brush is still the panel's to delete.
void Win32TextPanel::Orphan() {
  parent_ = nullptr;
  control_ = nullptr;
}

void Win32TextPanel::SetText(const std::string& text) {
  if (control_) SetWindowTextA(control_, text.c_str());
}

std::string Win32TextPanel::Text() const {
  if (!control_) return {};
  const int length = GetWindowTextLengthA(control_);
  if (length <= 0) return {};
  // One byte more for the terminating null: "abc" needs a buffer of 4, cut back to the 3
  // characters copied. The reported length may be too high, so the count copied decides.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(control_, text.data(), length + 1)));
  return text;
}

void Win32TextPanel::SetTextColour(gfx::Colour colour) {
  // Keeps the 24 colour bits, as the top byte has a meaning of its own in a GDI colour: 0xFF102030
  // becomes 0x102030.
  textColour_ = colour & 0xFFFFFF;
  if (control_) InvalidateRect(control_, nullptr, TRUE);
}

void Win32TextPanel::SetBackgroundColour(gfx::Colour colour) {
  background_ = colour & 0xFFFFFF;
  // The new brush is made before the old one is deleted, so a failure leaves a usable one.
  if (HBRUSH brush = CreateSolidBrush(background_)) {
    if (brush_) DeleteObject(brush_);
    brush_ = brush;
  }
  if (control_) InvalidateRect(control_, nullptr, TRUE);
}

HBRUSH Win32TextPanel::PrepareColours(HDC dc) {
  // GDI colour references and card colours share their layout.
  SetTextColor(dc, textColour_);
  SetBkColor(dc, background_);
  return brush_;
}

// Remembers the choice so that Rescale can fetch the same font at the new scale. The control does
// not take ownership of the font handle.
void Win32TextPanel::SetBold(bool bold) {
  bold_ = bold;
  FontSpec font = fonts_.DefaultFont();
  font.bold = bold;
  const int scale = parent_ ? parent_->Scale() : 1;
  if (control_) SendMessageA(control_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.FontHandle(font, scale)), TRUE);
}

void Win32TextPanel::Rescale() {
  SetBold(bold_);
  // Multiplies the stored card pixels afresh, so repeated changes of scale build up no rounding
  // error.
  SetBounds(bounds_);
}

void Win32TextPanel::SetStyleBit(LONG bit, bool on) {
  if (!control_) return;
  const LONG style = GetWindowLongA(control_, GWL_STYLE);
  const LONG changed = on ? style | bit : style & ~bit;
  if (changed == style) return;
  SetWindowLongA(control_, GWL_STYLE, changed);
  // Windows caches the frame; without SWP_FRAMECHANGED a new border or scroll bar style would not
  // take effect.
  SetWindowPos(control_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(control_, nullptr, TRUE);
}

void Win32TextPanel::SetBorder(bool single) { SetStyleBit(WS_BORDER, single); }

bool Win32TextPanel::Border() const {
  return control_ && (GetWindowLongA(control_, GWL_STYLE) & WS_BORDER) != 0;
}

void Win32TextPanel::SetVerticalScrollBar(bool shown) {
  SetStyleBit(WS_VSCROLL, shown);
  if (control_) ShowScrollBar(control_, SB_VERT, shown);
}

void Win32TextPanel::SetReadOnly(bool readOnly) {
  if (control_) SendMessageA(control_, EM_SETREADONLY, readOnly, 0);
}

// Stored even without a control. At scale 2, left 10 and width 100 become 20 and 200 screen
// pixels.
void Win32TextPanel::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  if (!control_ || !parent_) return;
  const int scale = parent_->Scale();
  MoveWindow(control_, bounds.left * scale, bounds.top * scale, bounds.Width() * scale, bounds.Height() * scale, TRUE);
}

Rect Win32TextPanel::Bounds() const {
  if (!control_ || !parent_) return {};
  RECT r{};
  GetWindowRect(control_, &r);
  // GetWindowRect answers in screen coordinates; both corners are moved into the parent's client
  // area, where SetBounds places the control.
  MapWindowPoints(HWND_DESKTOP, GetParent(control_), reinterpret_cast<POINT*>(&r), 2);
  const int scale = parent_->Scale();
  return {ToCardPixels(r.left, scale), ToCardPixels(r.top, scale), ToCardPixels(r.right, scale),
          ToCardPixels(r.bottom, scale)};
}

void Win32TextPanel::SetVisible(bool visible) {
  if (control_) ShowWindow(control_, visible ? SW_SHOW : SW_HIDE);
}

// Reads the control's own style bit, so it stays true while the parent is hidden.
bool Win32TextPanel::Visible() const {
  return control_ && (GetWindowLongA(control_, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace platform::win32
