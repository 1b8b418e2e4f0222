/*
 * Looks up a frame preset by name and lays its values over the current settings. ApplyFrameStyle
 * changes a copy and stores it only if it differs, so the caller learns whether anything changed.
 */
#include "document/frame_styles.h"

#include <algorithm>

namespace document {

// Each row runs shade, split, swap, size, colour, name, and whether size and colour count. The
// rows without size and colour hold zeros there that must not be applied.
const std::array<TFrameStyle, kFrameStyleCount> FrameStyles = {{
    {60, 85, false, 0, 0, "Traditional", false},
    {60, 70, false, 0, 0, "Traditional2", false},
    {60, 50, false, 0, 0, "OldWorld", false},
    {60, 100, false, 0, 0, "Modern", false},
    {60, 100, true, 0, 0, "Contemporary", false},
    {60, 25, false, 0, 0, "Post-Modern", false},
    {60, 85, false, 45, 0x0000FF, "Love", true},
    {60, 50, false, 45, 0x00FFFF, "Joy", true},
    {60, 50, false, 40, 0xFFFFFF, "Hope", true},
    {60, 100, false, 55, 0xFFFF00, "Hi There", true},
    {60, 85, false, 40, 0xFFFFFF, "Classic", true},
    {60, 70, false, 50, 0xFEBA60, "Miss You", true},
    {60, 85, false, 45, 0x84FFF2, "Charm", true},
    {60, 100, false, 45, 0xE2B8FE, "Gentle", true},
    {60, 25, false, 45, 0x42A6FF, "Stern", true},
    {60, 100, false, 50, 0xFDA462, "Default", true},
}};

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // The lengths are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

}  // namespace

const TFrameStyle* FindFrameStyle(std::string_view name) {
  for (const TFrameStyle& style : FrameStyles) {
    if (SameNameIgnoringCase(style.Name, name)) return &style;
  }
  return nullptr;
}

bool ApplyFrameStyle(std::string_view name, FrameSettings& settings) {
  const TFrameStyle* style = FindFrameStyle(name);
  if (!style) return false;
  FrameSettings styled = settings;
  styled.split = style->Split;
  styled.shade = style->Shade;
  styled.swapColor = style->SwapColor;
  if (style->HasSizeColor) {
    styled.size = style->Size;
    styled.color = style->Color;
  }
  // Applying "joy" sets shade 60, split 50, size 45 and colour 0x00FFFF; a second time nothing
  // differs and the result is false.
  if (styled == settings) return false;
  settings = styled;
  return true;
}

}  // namespace document
