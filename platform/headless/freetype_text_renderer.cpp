/*
 * Measures and draws single-byte text through FreeType. A font spec leads to a file, file and em
 * size lead to a cached Face, and each character byte leads to a glyph cached in that Face.
 * Measure adds up the glyph advances, and Draw moves its pen by the same advances while blending
 * coverage into the target inside the clip. Failed lookups are cached as well, and the caches last
 * until the renderer is destroyed.
 */
#include "platform/headless/freetype_text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "base/windows_1252.h"
#include "platform/headless/font_files.h"

namespace platform::headless {
namespace {

constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 500;

// Points to the em height in pixels at 96 pixels per inch, rounded as the system rounds it.
int EmPixels(int points) {
  points = std::clamp(points, kMinPoints, kMaxPoints);
  // 8 points are 10.67 pixels and give 11.
  return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

uint8_t Blend(uint32_t under, uint32_t over, unsigned alpha) {
  int d = static_cast<int>(under), s = static_cast<int>(over);
  // Adding 127 with the sign of the difference makes the truncating division round to nearest in
  // both directions: 0 towards 255 at alpha 128 gives 128, and 255 towards 0 gives 127.
  return static_cast<uint8_t>(d + ((s - d) * static_cast<int>(alpha) + (s >= d ? 127 : -127)) / 255);
}

void BlendPixel(gfx::Pixel& pixel, gfx::Pixel colour, unsigned alpha) {
  if (alpha == 0) return;
  if (alpha >= 255) {
    pixel = colour;
    return;
  }
  uint32_t r = Blend((pixel >> 16) & 0xFF, (colour >> 16) & 0xFF, alpha);
  uint32_t g = Blend((pixel >> 8) & 0xFF, (colour >> 8) & 0xFF, alpha);
  uint32_t b = Blend(pixel & 0xFF, colour & 0xFF, alpha);
  pixel = (r << 16) | (g << 8) | b;
}

}  // namespace

// Owns one FreeType face at one pixel size, with its line metrics and the glyphs rendered so far.
// It must be destroyed while the library is still alive.
struct FreeTypeTextRenderer::Face {
  FT_Face face = nullptr;
  int ascent = 0;
  int descent = 0;
  int underlineOffset = 1;  // rows below the baseline
  int underlineThickness = 1;
  std::unordered_map<uint8_t, Glyph> glyphs;

  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

FreeTypeTextRenderer::FreeTypeTextRenderer() {
  FT_Library library = nullptr;
  // On failure library_ stays null; FaceFor then returns null, Measure gives an empty size and
  // Draw does nothing.
  if (FT_Init_FreeType(&library) == 0) library_ = library;
}

FreeTypeTextRenderer::~FreeTypeTextRenderer() {
  // FT_Done_FreeType also destroys the faces still open, so they have to go first; the map's own
  // destructor would run only after this body.
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

FontSpec FreeTypeTextRenderer::DefaultFont() const { return FontSpec{"MS Sans Serif", 8, false, false}; }

FreeTypeTextRenderer::Face* FreeTypeTextRenderer::FaceFor(const FontSpec& font) {
  if (!library_) return nullptr;
  auto fileKey = std::make_pair(font.name, font.bold);
  auto knownFile = files_.find(fileKey);
  // The lookup touches the disk and perhaps fontconfig, so its result is kept, even an empty one.
  if (knownFile == files_.end()) knownFile = files_.emplace(fileKey, FontFileFor(font.name, font.bold)).first;
  const std::string& file = knownFile->second;
  const int em = EmPixels(font.size);
  // Keyed by file, not by name, so two face names that resolve to the same file share one Face at
  // equal size.
  auto key = std::make_pair(file, em);
  if (auto found = faces_.find(key); found != faces_.end()) return found->second.get();

  auto face = std::make_unique<Face>();
  if (file.empty() || FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face->face) != 0 ||
      FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(em)) != 0) {
    // The null entry stops later calls from trying to open the file again.
    faces_[key] = nullptr;
    return nullptr;
  }
  FT_Face f = face->face;
  // Pixels per font unit: with 2048 units per em at 11 pixels, an ascent of 1854 units becomes
  // 9.96 and rounds to 10.
  const double scale = f->units_per_EM ? static_cast<double>(em) / f->units_per_EM : 0.0;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 && scale > 0) {
    face->ascent = static_cast<int>(std::lround(os2->usWinAscent * scale));
    face->descent = static_cast<int>(std::lround(os2->usWinDescent * scale));
  } else {
    // Size metrics are in 1/64 pixel and are rounded up: 650 is 10.16 pixels and gives 11. The
    // descender is negative below the baseline, hence the sign change.
    face->ascent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
    face->descent = static_cast<int>((-f->size->metrics.descender + 63) >> 6);
  }
  if (scale > 0) {
    face->underlineThickness = std::max(1, static_cast<int>(std::lround(f->underline_thickness * scale)));
    face->underlineOffset = std::max(1, static_cast<int>(std::lround(-f->underline_position * scale)));
  }
  // Taken before the move empties the pointer; it stays valid because the map keeps the Face in
  // place.
  Face* result = face.get();
  faces_[key] = std::move(face);
  return result;
}

const FreeTypeTextRenderer::Glyph& FreeTypeTextRenderer::GlyphFor(Face& face, uint8_t ansiChar) {
  if (auto found = face.glyphs.find(ansiChar); found != face.glyphs.end()) return found->second;
  // Inserted before loading, so a character that fails remains cached as an empty glyph.
  // References into an unordered_map survive later insertions, so the returned one stays valid.
  Glyph& glyph = face.glyphs[ansiChar];
  FT_Face f = face.face;
  if (FT_Load_Char(f, base::CodePointOfWindows1252(ansiChar), FT_LOAD_DEFAULT) != 0) return glyph;
  // Rounds 1/64 pixels to whole ones: 352 (5.5 pixels) gives 6.
  glyph.advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap& bitmap = f->glyph->bitmap;
  glyph.left = f->glyph->bitmap_left;
  glyph.top = f->glyph->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  for (int row = 0; row < glyph.height; ++row) {
    // FreeType rows are pitch bytes apart, which can exceed the width; the copy packs them tightly
    // and outlives the glyph slot, which the next load overwrites.
    const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
  }
  return glyph;
}

Size FreeTypeTextRenderer::Measure(const std::string& text, const FontSpec& font) {
  Face* face = FaceFor(font);
  if (!face) return {};
  int width = 0;
  for (char c : text) width += GlyphFor(*face, static_cast<uint8_t>(c)).advance;
  return {width, face->ascent + face->descent};
}

void FreeTypeTextRenderer::Draw(gfx::Bitmap& target, int x, int y, const std::string& text,
                                const FontSpec& font, gfx::Colour colour, const std::optional<Rect>& clip) {
  Face* face = FaceFor(font);
  if (!face) return;
  int clipLeft = 0, clipTop = 0, clipRight = target.Width(), clipBottom = target.Height();
  if (clip) {
    clipLeft = std::max(clipLeft, clip->left);
    clipTop = std::max(clipTop, clip->top);
    clipRight = std::min(clipRight, clip->right);
    clipBottom = std::min(clipBottom, clip->bottom);
  }
  if (clipLeft >= clipRight || clipTop >= clipBottom) return;

  const gfx::Pixel ink = gfx::PixelFromColour(colour);
  const int baseline = y + face->ascent;
  // Glyphs start at most about an em left of their pen position.
  const int lastPen = clipRight + face->ascent + face->descent;
  int pen = x;
  for (char c : text) {
    // lastPen is not left of clipRight when the line height is zero or more, so stopping here does
    // not shorten the visible underline.
    if (pen > lastPen) break;
    const Glyph& glyph = GlyphFor(*face, static_cast<uint8_t>(c));
    const int left = pen + glyph.left, top = baseline - glyph.top;
    // Starts at the first row inside the clip: top -3 with clipTop 0 begins at row 3.
    for (int row = std::max(0, clipTop - top); row < glyph.height && top + row < clipBottom; ++row) {
      gfx::Pixel* line = target.Row(top + row);
      const uint8_t* coverage = glyph.coverage.data() + static_cast<size_t>(row) * glyph.width;
      for (int col = std::max(0, clipLeft - left); col < glyph.width && left + col < clipRight; ++col) {
        BlendPixel(line[left + col], ink, coverage[col]);
      }
    }
    pen += glyph.advance;
  }
  if (font.underline) {
    // Centres the line on its offset: baseline 20, offset 2 and thickness 3 cover rows 21 to 23.
    const int top = baseline + face->underlineOffset - face->underlineThickness / 2;
    for (int row = std::max(top, clipTop); row < std::min(top + face->underlineThickness, clipBottom); ++row) {
      gfx::Pixel* line = target.Row(row);
      for (int col = std::max(x, clipLeft); col < std::min(pen, clipRight); ++col) line[col] = ink;
    }
  }
}

}  // namespace platform::headless
