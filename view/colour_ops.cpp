/*
 * Splits colours into channels, works on each in integers and packs the results again.
 */
#include "view/colour_ops.h"

#include <algorithm>

namespace view {
namespace {

// Channels must lie in 0 to 255, since nothing is masked: a red of 256 would land in green's
// lowest bit.
constexpr Colour FromChannels(int red, int green, int blue) {
  return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
         (static_cast<Colour>(blue) << 16);
}

}  // namespace

Colour ScaleColour(Colour colour, int percent) {
  return FromChannels(RedOf(colour) * percent / 100, GreenOf(colour) * percent / 100,
                      BlueOf(colour) * percent / 100);
}

Colour BlendColours(int percent, Colour a, Colour b) {
  const auto mix = [percent](int x, int y) { return (x * percent + y * (100 - percent)) / 100; };
  return FromChannels(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)),
                      mix(BlueOf(a), BlueOf(b)));
}

int MaxChannel(Colour colour) { return std::max({RedOf(colour), GreenOf(colour), BlueOf(colour)}); }

Colour ContrastColour(Colour colour) {
  const int brightest = MaxChannel(colour);
  // Inverting 0x808080 would give 0x7F7F7F, which can't be told from its background.
  if (brightest >= 100 && brightest <= 156) return 0xFFFFFF;
  return colour ^ 0xFFFFFF;
}

}  // namespace view
