// The JSON manifest from which a card is made. Every key is checked: an
// unknown key, a value of the wrong type or out of range is an error, never ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace making {

struct ManifestBand {
  int32_t inner = 0;
  int32_t outer = 0;
  uint8_t width = 0;
};

// One animation strip: a BMP image of frames side by side, and its default effect settings,
// under the card's property names (the manifest calls them frameWidth, frameDelay, ...).
struct ManifestStrip {
  std::string image;  // named like the media
  int32_t pW = 0;
  std::optional<int32_t> pD;
  std::optional<bool> pT, pFV, pFH;
  std::optional<uint8_t> pF;
  std::optional<int32_t> pSH, pSV;
};

// One effect: a strip shown at a place, with its own timing, mirroring and motion.
struct ManifestEffect {
  int32_t strip = 0;  // index into the manifest's strips
  int32_t x = 0, y = 0;
  bool transparent = false, flipV = false, flipH = false;
  int32_t delay = 0;
  uint8_t flash = 0;
  int32_t speedH = 0, speedV = 0;
};

// Colours are stored as the card stores them: red in the low byte.
struct Manifest {
  // Media files, named as the manifest writes them.
  std::optional<std::string> picture, sound, cursor, about;
  // The card file's own icon on the desktop, an .ico file.
  std::optional<std::string> icon;
  // Texts in UTF-8.
  std::optional<std::string> message, link;
  std::optional<int32_t> linkColor;
  std::optional<std::string> frameStyle;
  std::optional<uint8_t> size, shade, split;
  std::optional<int32_t> color;
  std::optional<bool> swapColor;
  std::optional<std::vector<ManifestBand>> bands;
  std::optional<bool> messageVisible;
  std::optional<int32_t> messageColor, messageBkColor;
  std::optional<bool> messageBorder;
  std::optional<bool> fullScreen;
  // Scale the picture down so that the card window fits the target screen.
  std::optional<bool> fit;
  std::optional<std::vector<ManifestStrip>> strips;
  std::optional<std::vector<ManifestEffect>> effects;
};

// Parses the manifest text. False with error set when the manifest is not valid.
bool ParseManifest(const std::string& text, Manifest& manifest, std::string& error);

}  // namespace making
