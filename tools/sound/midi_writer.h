// Writes a tune as a Standard MIDI File (format 0: one track), for the demo card, the tests and
// the benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "document/byte_stream.h"

namespace tools {

struct MidiNote {
  uint32_t start;   // in ticks
  uint32_t length;  // in ticks
  uint8_t channel;
  uint8_t key;      // 60 is middle C
  uint8_t velocity;
};

struct MidiTune {
  uint16_t ticksPerQuarter = 480;
  uint32_t microsecondsPerQuarter = 500000;
  std::vector<uint8_t> programs;  // the General MIDI instrument of channel 0, 1, ...
  std::vector<MidiNote> notes;

  double SecondsPerTick() const { return microsecondsPerQuarter / 1e6 / ticksPerQuarter; }
};

document::Bytes WriteMidiFile(const MidiTune& tune);

}  // namespace tools
