/*
 * Plays a song's timed messages through FluidSynth and hands the audio to the sink in blocks.
 * RenderMidi renders up to the frame of each message before sending it, so the message takes
 * effect at its own moment. At the song's end it lets go of all notes and renders a short, faded
 * tail. A failing sink stops the run at once, and finishing the sink is left to the caller.
 */
#include "tools/sound/midi_renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace tools {
namespace {

constexpr int kBlockFrames = 1024;
// The release ends when the sound has faded below this peak (-60 dB of full scale), and
// within this long: as with the system's sequencer, the sound is over soon after its last
// note, so a slow release (strings, pads) is faded out over that time.
constexpr float kSilentPeak = 0.001f;
constexpr double kReleaseSeconds = 0.4;
// FluidSynth's default gain (0.2) leaves a lone melody very quiet; this one still leaves room
// for chords.
constexpr double kGain = 0.5;

struct SettingsDeleter {
  void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
  void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

void Send(fluid_synth_t* synth, const MidiEvent& event) {
  int channel = event.status & 0x0F;
  switch (event.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, event.data1); break;
    case 0x90: fluid_synth_noteon(synth, channel, event.data1, event.data2); break;
    case 0xA0: fluid_synth_key_pressure(synth, channel, event.data1, event.data2); break;
    case 0xB0: fluid_synth_cc(synth, channel, event.data1, event.data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, event.data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, channel, event.data1); break;
    // The bend has 14 bits, the low seven in data1: 0x00 and 0x40 give 64 << 7 = 8192, the centre
    // position.
    case 0xE0: fluid_synth_pitch_bend(synth, channel, event.data2 << 7 | event.data1); break;
  }
}

// Borrows the synthesizer and the sink, which must outlive it. rendered_ is the playing position
// in frames since the start.
class Renderer {
 public:
  Renderer(fluid_synth_t* synth, StereoSink& sink)
      : synth_(synth), sink_(sink), left_(kBlockFrames), right_(kBlockFrames) {}

  bool RenderUntil(int64_t frame, std::string& error) {
    // 2500 frames are rendered as 1024, 1024 and 452. A frame already reached renders nothing, so
    // messages at the same moment follow each other with no audio between them.
    while (rendered_ < frame) {
      int count = static_cast<int>(std::min<int64_t>(kBlockFrames, frame - rendered_));
      if (!RenderBlock(count, error)) return false;
    }
    return true;
  }
  // Lets the notes fade out, within a limit.
  bool RenderRelease(std::string& error) {
    const int64_t length = static_cast<int64_t>(kReleaseSeconds * kRenderRate);
    // Stops early once no voice is active. rendered_ is not advanced here, so the release has to
    // be the last thing rendered.
    for (int64_t done = 0; done < length && fluid_synth_get_active_voice_count(synth_) > 0;) {
      int count = static_cast<int>(std::min<int64_t>(kBlockFrames, length - done));
      fluid_synth_write_float(synth_, count, left_.data(), 0, 1, right_.data(), 0, 1);
      float peak = 0;
      for (int i = 0; i < count; ++i, ++done) {
        // done counts across blocks, so the gain falls in one straight line: 1 at the start, 0.5
        // halfway.
        float fade = 1 - static_cast<float>(done) / length;
        left_[i] *= fade;
        right_[i] *= fade;
        peak = std::max({peak, std::fabs(left_[i]), std::fabs(right_[i])});
      }
      if (!sink_.Write(left_.data(), right_.data(), count, error)) return false;
      if (peak < kSilentPeak) break;
    }
    return true;
  }

 private:
  bool RenderBlock(int count, std::string& error) {
    fluid_synth_write_float(synth_, count, left_.data(), 0, 1, right_.data(), 0, 1);
    rendered_ += count;
    return sink_.Write(left_.data(), right_.data(), count, error);
  }

  fluid_synth_t* synth_;
  StereoSink& sink_;
  std::vector<float> left_, right_;
  int64_t rendered_ = 0;
};

}  // namespace

bool RenderMidi(const MidiSong& song, StereoSink& sink, std::string& error) {
  // The synthesizer's own complaints about a file are not the tool's output.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
  std::error_code failed;
  // Passing an error_code makes a failed lookup count as a missing file instead of throwing.
  if (!std::filesystem::is_regular_file(kGeneralMidiSoundFont, failed)) {
    error = std::string("the General MIDI sound font ") + kGeneralMidiSoundFont +
            " is missing (Debian package timgm6mb-soundfont)";
    return false;
  }
  // Declared before the synthesizer so that it is destroyed after it, as FluidSynth requires.
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  if (!settings) {
    error = "the synthesizer cannot start";
    return false;
  }
  fluid_settings_setnum(settings.get(), "synth.sample-rate", kRenderRate);
  // Only this function's thread uses the synthesizer, so its locking can be off.
  fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);
  fluid_settings_setnum(settings.get(), "synth.gain", kGain);
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
  if (!synth || fluid_synth_sfload(synth.get(), kGeneralMidiSoundFont, 1) == FLUID_FAILED) {
    error = std::string("the synthesizer cannot load ") + kGeneralMidiSoundFont;
    return false;
  }
  // Begin waits until the sound font is loaded, so a failed setup leaves the sink untouched.
  if (!sink.Begin(kRenderRate, error)) return false;

  Renderer renderer(synth.get(), sink);
  // Frames come from the absolute time, not from the gap between messages, so rounding errors do
  // not add up.
  auto frameAt = [](double seconds) { return std::llround(seconds * kRenderRate); };
  for (const MidiEvent& event : song.events) {
    if (!renderer.RenderUntil(frameAt(event.seconds), error)) return false;
    Send(synth.get(), event);
  }
  if (!renderer.RenderUntil(frameAt(song.end), error)) return false;
  // A pedal still held would keep notes sounding after the note-offs, so it is released on each
  // channel too.
  for (int channel = 0; channel < 16; ++channel) {
    fluid_synth_cc(synth.get(), channel, 64, 0);  // sustain pedal up
    fluid_synth_all_notes_off(synth.get(), channel);
  }
  return renderer.RenderRelease(error);
}

}  // namespace tools
