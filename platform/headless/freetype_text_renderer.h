// Text through FreeType with real fonts, anti-aliased, with the metrics a Windows desktop
// gives at 96 pixels per inch (em size from points, line height from the font's Windows
// ascent and descent, whole-pixel advances, no kerning).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text_renderer.h"

namespace platform::headless {

class FreeTypeTextRenderer : public TextRenderer {
 public:
  FreeTypeTextRenderer();
  ~FreeTypeTextRenderer() override;
  FreeTypeTextRenderer(const FreeTypeTextRenderer&) = delete;
  FreeTypeTextRenderer& operator=(const FreeTypeTextRenderer&) = delete;

  FontSpec DefaultFont() const override;
  Size Measure(const std::string& text, const FontSpec& font) override;
  void Draw(gfx::Bitmap& target, int x, int y, const std::string& text, const FontSpec& font,
            gfx::Colour colour, const std::optional<Rect>& clip) override;

 private:
  struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen position to the coverage's first column
    int top = 0;   // from the baseline up to the coverage's first row
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
  };
  struct Face;

  Face* FaceFor(const FontSpec& font);
  const Glyph& GlyphFor(Face& face, uint8_t ansiChar);

  void* library_ = nullptr;  // FT_Library, kept opaque to users of this header
  std::map<std::pair<std::string, bool>, std::string> files_;  // face name and bold to file
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;  // file and em size
};

}  // namespace platform::headless
