/*
 * Builds a complete card source in memory from a fixed manifest and media drawn by the demo code.
 * The manifest refers to its media by name, so the names in it and the keys of source.files must
 * be changed together.
 */
#include "tools/making/example_source.h"

#include "gfx/bmp_writer.h"
#include "tools/demo/demo_drawing.h"

namespace making {
namespace {

// In a raw string the backslashes stay as written, so \r\n reaches the JSON parser as its own
// escapes. All three effects use strip 0, the only one in the list.
constexpr char kManifest[] = R"({
  "picture": "picture.bmp",
  "about": "about.bmp",
  "sound": "melody.wav",
  "message": "Happy birthday!\r\nThis is where your own words go.",
  "link": "https://example.org/",
  "linkColor": "white",
  "frameStyle": "Charm",
  "messageVisible": true,
  "messageColor": "navy",
  "messageBkColor": "#FFF8F0",
  "strips": [
    {"image": "sparkle.bmp", "frameWidth": 24, "frameDelay": 120, "transparent": true}
  ],
  "effects": [
    {"strip": 0, "x": 40, "y": 50, "transparent": true, "delay": 120},
    {"strip": 0, "x": 180, "y": 40, "transparent": true, "delay": 110, "flash": 2},
    {"strip": 0, "x": 330, "y": 70, "transparent": true, "delay": 130, "flipV": true}
  ]
}
)";

// The drawings are written as plain BMP files; a failure here is a failure to allocate.
std::string Bmp(gfx::Bitmap image, int bitsPerPixel) {
  // A depth of 0 keeps the one the drawing came with, as for the sparkles; the two pictures are
  // set to 24 bits.
  if (bitsPerPixel) image.Format().bitsPerPixel = bitsPerPixel;
  std::string file, error;
  gfx::WriteBmp(image, file, error);
  return file;
}

}  // namespace

CardSource ExampleSource() {
  CardSource source;
  source.manifest = kManifest;
  source.files = {{"picture.bmp", Bmp(tools::demo::DrawPicture(), 24)},
                  {"about.bmp", Bmp(tools::demo::DrawAbout(), 24)},
                  {"sparkle.bmp", Bmp(tools::demo::DrawSparkles(), 0)},
                  {"melody.wav", tools::demo::DrawMelody()}};
  return source;
}

}  // namespace making
