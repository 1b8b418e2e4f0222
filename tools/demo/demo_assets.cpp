// vellumio-demo-assets DIR: draws the demo card's own media into DIR (a picture, an about
// picture, a short melody as WAV and as MIDI, a cursor and the animation strips) and writes the
// manifests that make the demo cards from them: manifest.json with the WAV melody,
// manifest-midi.json with the MIDI one.
#include <cstdio>
#include <string>

#include "gfx/bmp_writer.h"
#include "platform/card_files.h"
#include "platform/file_system.h"
#include "tools/demo/demo_drawing.h"
#include "tools/photos/jpeg_encoder.h"
#include "tools/sound/midi_writer.h"

namespace {

using Bytes = std::string;

constexpr char kManifest[] = R"({
  "picture": "picture.bmp",
  "about": "about.jpg",
  "sound": "melody.wav",
  "cursor": "star.cur",
  "message": "Happy days!\r\nWith love from everyone at Vellumio.",
  "link": "https://example.org/",
  "linkColor": "white",
  "frameStyle": "Charm",
  "bands": [
    {"inner": "white", "outer": "silver", "width": 4},
    {"inner": "#E2A462", "outer": "#7A3F2A", "width": 3}
  ],
  "messageVisible": true,
  "messageColor": "#404040",
  "messageBkColor": "#FFF8F0",
  "messageBorder": true,
  "fullScreen": false,
  "strips": [
    {"image": "sparkle.bmp", "frameWidth": 24, "frameDelay": 120, "transparent": true},
    {"image": "banner.bmp", "frameWidth": 160, "frameDelay": 50, "transparent": true,
     "speedH": 4},
    {"image": "heart.bmp", "frameWidth": 32, "frameDelay": 300, "transparent": true,
     "flash": 2}
  ],
  "effects": [
    {"strip": 1, "x": 120, "y": 12, "transparent": true, "delay": 50, "speedH": 4},
    {"strip": 0, "x": 40, "y": 50, "transparent": true, "delay": 120},
    {"strip": 0, "x": 95, "y": 95, "transparent": true, "delay": 150, "flipH": true},
    {"strip": 0, "x": 180, "y": 40, "transparent": true, "delay": 110, "flash": 2},
    {"strip": 0, "x": 330, "y": 70, "transparent": true, "delay": 130, "flipV": true},
    {"strip": 0, "x": 360, "y": 30, "transparent": true, "delay": 140, "flash": 1},
    {"strip": 2, "x": 244, "y": 120, "transparent": true, "delay": 300, "flash": 2}
  ]
}
)";

bool Write(const std::string& path, const Bytes& bytes) {
  std::string error;
  if (platform::ReplaceFileWith(platform::DiskFiles(), path, bytes, error)) return true;
  std::fprintf(stderr, "vellumio-demo-assets: %s cannot be written: %s\n", path.c_str(),
               error.c_str());
  return false;
}

// The demo melody as a MIDI file, on a music box.
Bytes WriteMelodyMidi() {
  using namespace tools::demo;
  tools::MidiTune tune;
  tune.programs = {10};  // General MIDI music box
  uint32_t noteTicks = static_cast<uint32_t>(kNoteSeconds / tune.SecondsPerTick());
  uint32_t start = 0;
  for (uint8_t key : kMelodyKeys) {
    tune.notes.push_back({start, noteTicks, 0, key, 100});
    start += noteTicks;
  }
  return tools::WriteMidiFile(tune);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vellumio-demo-assets DIR\n");
    return 1;
  }
  // The folder is made when it is not there yet; a folder that cannot be made shows in the
  // first file that cannot be written.
  platform::DiskFiles().MakeFolder(argv[1]);
  std::string folder = std::string(argv[1]) + "/";
  using namespace tools::demo;
  const std::string manifest = kManifest;
  std::string midiManifest = manifest;
  midiManifest.replace(midiManifest.find("melody.wav"), 10, "melody.mid");
  Bytes picture, sparkles, banner, heart;
  std::string error;
  gfx::Bitmap drawn = DrawPicture();
  drawn.Format().bitsPerPixel = 24;
  if (!gfx::WriteBmp(drawn, picture, error) || !gfx::WriteBmp(DrawSparkles(), sparkles, error) ||
      !gfx::WriteBmp(DrawBanner(), banner, error) || !gfx::WriteBmp(DrawHeart(), heart, error)) {
    return 1;
  }
  bool written = Write(folder + "picture.bmp", picture) &&
                 Write(folder + "sparkle.bmp", sparkles) &&
                 Write(folder + "banner.bmp", banner) && Write(folder + "heart.bmp", heart) &&
                 Write(folder + "about.jpg", tools::EncodeJpeg(DrawAbout())) &&
                 Write(folder + "melody.wav", DrawMelody()) &&
                 Write(folder + "star.cur", DrawCursor()) &&
                 Write(folder + "melody.mid", WriteMelodyMidi()) &&
                 Write(folder + "manifest.json", manifest) &&
                 Write(folder + "manifest-midi.json", midiManifest);
  return written ? 0 : 1;
}
