// ConvertSoundForPage where the converters' libraries are there: FluidSynth for MIDI, FFmpeg
// for WMA, LAME for the MP3.
#include "document/card_document.h"
#include "tools/sound/midi_file.h"
#include "tools/sound/midi_renderer.h"
#include "tools/sound/mp3_encoder.h"
#include "tools/sound/sound_conversion.h"
#include "tools/sound/wma_decoder.h"

namespace tools {

bool ConvertSoundForPage(const document::Bytes& sound, uint8_t soundType,
                         ConvertedSound& converted, std::string& error, double maxSeconds) {
  Mp3Encoder encoder;
  if (soundType == document::kMidi) {
    MidiSong song;
    if (!ReadMidiFile(sound, maxSeconds, song, error) || !RenderMidi(song, encoder, error)) {
      return false;
    }
  } else if (soundType == document::kWma) {
    if (!DecodeWma(sound, maxSeconds, encoder, error)) return false;
  } else {
    error = "only MIDI and WMA sounds are converted";
    return false;
  }
  converted.seconds = encoder.Seconds();
  return encoder.Finish(converted.mp3, error);
}

}  // namespace tools
