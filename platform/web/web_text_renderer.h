// Text drawn with the browser's fonts: the host script measures and rasterises a line on a
// scratch canvas and hands back its coverage, which is blended here into the software bitmap.
#pragma once

#include <vector>

#include "platform/text_renderer.h"

namespace platform::web {

class WebTextRenderer : public TextRenderer {
 public:
  FontSpec DefaultFont() const override { return FontSpec{"MS Sans Serif", 8, false, false}; }
  Size Measure(const std::string& text, const FontSpec& font) override;
  void Draw(gfx::Bitmap& target, int x, int y, const std::string& text, const FontSpec& font,
            gfx::Colour colour, const std::optional<Rect>& clip) override;

 private:
  std::vector<uint8_t> coverage_;
};

}  // namespace platform::web
