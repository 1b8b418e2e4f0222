// Converting a card's MIDI sound for its page, against the time the song plays:
//   a three-minute MIDI song (melody, chords, bass and drums) to MP3   (goal <= 10 % of 180 s)
// and the size of the MP3 it gives                                      (goal < 3 MB)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/median_reporter.h"
#include "document/card_document.h"
#include "tools/sound/midi_writer.h"
#include "tools/sound/sound_conversion.h"

namespace {

constexpr double kGoalShare = 0.10;
constexpr double kGoalBytes = 3e6;
constexpr uint32_t kQuarter = 480;
constexpr uint32_t kQuarters = 360;  // three minutes at 120 beats a minute

// Four bars over and over: C, A minor, F, G.
tools::MidiTune ThreeMinuteSong() {
  tools::MidiTune tune;
  tune.programs = {0, 48, 33};  // piano, strings, bass
  const uint8_t roots[] = {60, 57, 53, 55};
  const int melody[] = {0, 4, 7, 12, 7, 4, 2, 4};
  for (uint32_t beat = 0; beat < kQuarters; ++beat) {
    uint32_t tick = beat * kQuarter;
    uint8_t root = roots[(beat / 4) % 4];
    for (int eighth = 0; eighth < 2; ++eighth) {
      uint8_t key = static_cast<uint8_t>(root + 12 + melody[(beat * 2 + eighth) % 8]);
      tune.notes.push_back({tick + eighth * kQuarter / 2, kQuarter / 2, 0, key, 96});
      tune.notes.push_back({tick + eighth * kQuarter / 2, kQuarter / 4, 9, 42, 70});  // hi-hat
    }
    if (beat % 4 == 0) {
      for (int third : {0, 4, 7}) {
        uint8_t key = static_cast<uint8_t>(root + third - (root == 57 && third == 4 ? 1 : 0));
        tune.notes.push_back({tick, 4 * kQuarter, 1, key, 70});
      }
    }
    tune.notes.push_back({tick, kQuarter, 2, static_cast<uint8_t>(root - 24), 100});
    tune.notes.push_back({tick, kQuarter / 4, 9, static_cast<uint8_t>(beat % 2 ? 38 : 36), 110});
  }
  return tune;
}

const std::string& Song() {
  static const std::string song = tools::WriteMidiFile(ThreeMinuteSong());
  return song;
}

void ConvertThreeMinuteMidi(benchmark::State& state) {
  tools::ConvertedSound converted;
  for (auto _ : state) {
    std::string error;
    if (!tools::ConvertSoundForPage(Song(), document::kMidi, converted, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["seconds"] = converted.seconds;
  state.counters["bytes"] = static_cast<double>(converted.mp3.size());
}

BENCHMARK(ConvertThreeMinuteMidi)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.medianMs.count("ConvertThreeMinuteMidi")) {
    double seconds = reporter.counters.at("ConvertThreeMinuteMidi.seconds");
    double share = reporter.medianMs.at("ConvertThreeMinuteMidi") / 1000 / seconds;
    std::printf("3-minute MIDI to MP3: %.1f %% of its %.0f s playing time (goal <= %.0f %%)\n",
                100 * share, seconds, 100 * kGoalShare);
    std::printf("its MP3: %.2f MB (goal < %.0f MB)\n",
                reporter.counters.at("ConvertThreeMinuteMidi.bytes") / 1e6, kGoalBytes / 1e6);
  }
  benchmark::Shutdown();
  return 0;
}
