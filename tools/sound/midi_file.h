// Reads a Standard MIDI File (format 0 or 1) into the channel messages it plays, each at its
// moment in seconds. Only what is actually in the file is believed: every length is checked
// against the bytes that are there, and a song longer than the caller allows is refused before
// anything is rendered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/byte_stream.h"

namespace tools {

struct MidiEvent {
  double seconds;
  uint8_t status;  // a channel message, 0x80..0xEF
  uint8_t data1;
  uint8_t data2;   // 0 for the messages with one data byte
};

struct MidiSong {
  std::vector<MidiEvent> events;  // in playing order, none after `end`
  double end = 0;                 // when the last note ends
};

// False with error set when the file is damaged, holds no note, or its notes end after
// maxSeconds.
bool ReadMidiFile(const document::Bytes& file, double maxSeconds, MidiSong& song,
                  std::string& error);

}  // namespace tools
