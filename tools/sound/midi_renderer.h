// Plays a MIDI song through a General MIDI synthesizer into a sink, at 44.1 kHz, up to the end
// of its last note and that note's release.
#pragma once

#include <string>

#include "tools/sound/midi_file.h"
#include "tools/sound/stereo_sink.h"

namespace tools {

// Where Debian's timgm6mb-soundfont package puts its sound font.
inline constexpr char kGeneralMidiSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
inline constexpr int kRenderRate = 44100;

bool RenderMidi(const MidiSong& song, StereoSink& sink, std::string& error);

}  // namespace tools
