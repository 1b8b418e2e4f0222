// Text measured and drawn by GDI: each draw copies the pixels under the text into a DIB
// section, lets GDI draw the text over them there, and copies them back.
#pragma once

#include <windows.h>

#include <map>
#include <tuple>

#include "platform/text_renderer.h"

namespace platform::win32 {

class GdiTextRenderer : public TextRenderer {
 public:
  GdiTextRenderer();
  ~GdiTextRenderer() override;
  GdiTextRenderer(const GdiTextRenderer&) = delete;
  GdiTextRenderer& operator=(const GdiTextRenderer&) = delete;

  FontSpec DefaultFont() const override;
  Size Measure(const std::string& text, const FontSpec& font) override;
  void Draw(gfx::Bitmap& target, int x, int y, const std::string& text, const FontSpec& font,
            gfx::Colour colour, const std::optional<Rect>& clip) override;

  // The font's GDI object, made on first use and kept until the renderer goes; scale times its
  // size on a screen that draws each card pixel as a block (scale × scale).
  HFONT FontHandle(const FontSpec& font, int scale = 1);

 private:
  using FontKey = std::tuple<std::string, int, bool, bool>;

  HDC dc_;
  std::map<FontKey, HFONT> fonts_;
};

}  // namespace platform::win32
