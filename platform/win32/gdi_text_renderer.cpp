/*
 * Measures ANSI text with GDI and draws it into the program's own bitmaps. Measure and Draw both
 * take their fonts from FontHandle, which caches them by name, pixel size and style, so the
 * measured and the drawn text agree. Draw measures first, cuts the affected rectangle to the
 * bitmap and the clip, and then works in a temporary DibCanvas of that size. Both put the DC's old
 * font back, so no cached font is still selected when the destructor deletes it.
 */
#include "platform/win32/gdi_text_renderer.h"

#include <algorithm>
#include <cstring>

namespace platform::win32 {
namespace {

constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 500;
// Font sizes are points at this many pixels per inch, whatever the screen says.
constexpr int kPixelsPerInch = 96;

// GDI takes lengths as int, so a longer text is cut at 2147483647 bytes instead of turning into a
// negative count.
int TextLength(const std::string& text) {
  return static_cast<int>(std::min<size_t>(text.size(), 0x7FFFFFFF));
}

// A 32-bit top-down DIB section selected into its own memory DC.
class DibCanvas {
 public:
  DibCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // The negative height puts the top row first in memory, which is the order Row counts in.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~DibCanvas() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  bool Ready() const { return old_ != nullptr && bits_ != nullptr; }
  HDC Dc() const { return dc_; }
  // Rows of 32-bit pixels need no padding, so row y starts exactly y * width_ pixels in.
  gfx::Pixel* Row(int y) const { return bits_ + static_cast<size_t>(y) * width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  gfx::Pixel* bits_ = nullptr;
};

}  // namespace

GdiTextRenderer::GdiTextRenderer() : dc_(CreateCompatibleDC(nullptr)) {}

GdiTextRenderer::~GdiTextRenderer() {
  if (dc_) DeleteDC(dc_);
  for (auto& entry : fonts_) DeleteObject(entry.second);
}

FontSpec GdiTextRenderer::DefaultFont() const { return FontSpec{"MS Sans Serif", 8, false, false}; }

HFONT GdiTextRenderer::FontHandle(const FontSpec& font, int scale) {
  const int points = std::clamp(font.size, kMinPoints, kMaxPoints);
  // Rounded to whole pixels before scaling, so a scaled font is an exact multiple: 8 points give
  // 11 pixels, and 22 at scale 2, where scaling first would give 21.
  const int pixels = MulDiv(points, kPixelsPerInch, 72) * scale;
  FontKey key{font.name, pixels, font.bold, font.underline};
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  // A negative height asks for the em size rather than the cell height.
  HFONT handle = CreateFontA(-pixels, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                             font.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.name.c_str());
  // The fallback is cached under the same key, so a font that failed is not asked for again.
  if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts_[key] = handle;
  return handle;
}

Size GdiTextRenderer::Measure(const std::string& text, const FontSpec& font) {
  if (!dc_) return {};
  HGDIOBJ old = SelectObject(dc_, FontHandle(font));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc_, &metrics);
  SIZE extent{};
  // Empty text has width 0 but still gets the font's height.
  if (!text.empty()) GetTextExtentPoint32A(dc_, text.data(), TextLength(text), &extent);
  SelectObject(dc_, old);
  return {static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight)};
}

void GdiTextRenderer::Draw(gfx::Bitmap& target, int x, int y, const std::string& text, const FontSpec& font,
                           gfx::Colour colour, const std::optional<Rect>& clip) {
  if (text.empty() || target.Empty()) return;
  const Size extent = Measure(text, font);
  // Glyphs may reach a little beyond their advance (bold and italic overhangs): leave room.
  const int margin = extent.height;
  Rect area{x - margin, y, x + extent.width + margin, y + extent.height};
  area = area.Intersect({0, 0, target.Width(), target.Height()});
  if (clip) area = area.Intersect(*clip);
  if (area.Empty()) return;

  DibCanvas canvas(area.Width(), area.Height());
  if (!canvas.Ready()) return;
  const size_t rowBytes = static_cast<size_t>(area.Width()) * sizeof(gfx::Pixel);
  for (int row = 0; row < area.Height(); ++row) {
    // The background goes in first, because GDI blends smoothed glyph edges with the pixels
    // already there.
    std::memcpy(canvas.Row(row), target.Row(area.top + row) + area.left, rowBytes);
  }
  HDC dc = canvas.Dc();
  HGDIOBJ oldFont = SelectObject(dc, FontHandle(font));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  // Card colours and GDI colour references share their layout: red in the lowest byte.
  SetTextColor(dc, colour & 0xFFFFFF);
  // Text at x 10, 40 wide and 13 high, has an area from -3 to 63; cut at the bitmap's edge it
  // starts at 0, so the text goes to 10 in the canvas.
  TextOutA(dc, x - area.left, y - area.top, text.data(), TextLength(text));
  SelectObject(dc, oldFont);
  // GDI may batch its drawing, which must be finished before the pixels are read directly.
  GdiFlush();
  for (int row = 0; row < area.Height(); ++row) {
    const gfx::Pixel* source = canvas.Row(row);
    gfx::Pixel* line = target.Row(area.top + row) + area.left;
    // GDI may write the unused byte; the bitmap keeps it clear.
    for (int col = 0; col < area.Width(); ++col) line[col] = source[col] & 0xFFFFFF;
  }
}

}  // namespace platform::win32
