// A multi-line text control inside a window (the card's message panel): lines wrap at its
// width, Return starts a new line, the viewer can select and edit the text.
#pragma once

#include <string>

#include "gfx/bitmap.h"
#include "platform/geometry.h"

namespace platform {

class TextPanel {
 public:
  virtual ~TextPanel() = default;

  // Text in the system's ANSI code page; lines are separated by "\r\n".
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;

  virtual void SetTextColour(gfx::Colour colour) = 0;
  virtual gfx::Colour TextColour() const = 0;
  virtual void SetBackgroundColour(gfx::Colour colour) = 0;
  virtual gfx::Colour BackgroundColour() const = 0;

  // The desktop's default font, bold or regular.
  virtual void SetBold(bool bold) = 0;
  // A flat single-line border, or none.
  virtual void SetBorder(bool single) = 0;
  virtual bool Border() const = 0;
  virtual void SetVerticalScrollBar(bool shown) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;

  // In the parent window's client coordinates.
  virtual void SetBounds(const Rect& bounds) = 0;
  virtual Rect Bounds() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
};

}  // namespace platform
