// Text measured and drawn with the desktop's fonts into software bitmaps.
#pragma once

#include <optional>
#include <string>

#include "gfx/bitmap.h"
#include "platform/geometry.h"

namespace platform {

struct FontSpec {
  std::string name = "Arial";  // face name as the desktop knows it
  int size = 8;                // points, at 96 pixels per inch
  bool bold = false;
  bool underline = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;

  // The desktop's default font for controls and labels.
  virtual FontSpec DefaultFont() const = 0;

  // Width of the text on one line and the font's line height (ascent plus descent); the
  // height is the line height also for an empty text.
  virtual Size Measure(const std::string& text, const FontSpec& font) = 0;

  // Draws the text on one line without a background, its top-left corner at (x, y), blended
  // over the bitmap's pixels and clipped to the clip rectangle (if given) and the bitmap.
  // Text is in the system's ANSI code page.
  virtual void Draw(gfx::Bitmap& target, int x, int y, const std::string& text,
                    const FontSpec& font, gfx::Colour colour,
                    const std::optional<Rect>& clip = std::nullopt) = 0;
};

}  // namespace platform
