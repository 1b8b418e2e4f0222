/*
 * Turns notes into channel messages, sorts them by tick and writes them as one track behind a file
 * header. Each message stores its distance from the one before, so the sort has to come first. The
 * track is built whole before the header because its chunk starts with its length.
 */
#include "tools/sound/midi_writer.h"

#include <algorithm>
#include <tuple>

namespace tools {
namespace {

void PutBigEndian(document::Bytes& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out += static_cast<char>(value >> shift);
  }
}

// Seven bits go into each byte, high group first, and every byte but the last has its top bit set:
// 480 is 3 * 128 + 96 and becomes 83 60 in hex.
void PutQuantity(document::Bytes& out, uint32_t value) {
  char groups[4];
  int count = 0;
  do {
    groups[count++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value > 0 && count < 4);
  while (count > 1) out += static_cast<char>(groups[--count] | 0x80);
  out += groups[0];
}

struct Message {
  uint32_t tick;
  uint8_t status, data1, data2;
};

}  // namespace

document::Bytes WriteMidiFile(const MidiTune& tune) {
  std::vector<Message> messages;
  for (size_t channel = 0; channel < tune.programs.size() && channel < 16; ++channel) {
    messages.push_back({0, static_cast<uint8_t>(0xC0 | channel), tune.programs[channel], 0});
  }
  for (const MidiNote& note : tune.notes) {
    auto status = [&](int kind) { return static_cast<uint8_t>(kind | (note.channel & 0x0F)); };
    messages.push_back({note.start, status(0x90), note.key, note.velocity});
    messages.push_back({note.start + note.length, status(0x80), note.key, 0});
  }
  // At the same tick a note ends before the next one starts, so repeated keys sound again.
  std::stable_sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) {
    // False sorts before true, which puts note-offs first. Program changes tie with note-ons and
    // stay ahead of them because they were added earlier and the sort is stable.
    auto order = [](const Message& m) {
      return std::make_tuple(m.tick, (m.status & 0xF0) != 0x80);
    };
    return order(a) < order(b);
  });

  document::Bytes track;
  PutQuantity(track, 0);
  track += "\xFF\x51\x03";
  PutBigEndian(track, tune.microsecondsPerQuarter, 3);
  uint32_t tick = 0;
  for (const Message& message : messages) {
    PutQuantity(track, message.tick - tick);
    tick = message.tick;
    track += static_cast<char>(message.status);
    track += static_cast<char>(message.data1);
    // A program change has one data byte, not two.
    if ((message.status & 0xE0) != 0xC0) track += static_cast<char>(message.data2);
  }
  PutQuantity(track, 0);
  // The explicit length keeps the final zero byte, where a plain literal would end.
  track += std::string("\xFF\x2F\x00", 3);

  document::Bytes file = "MThd";
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, 0, 2);  // one track
  PutBigEndian(file, 1, 2);
  PutBigEndian(file, tune.ticksPerQuarter, 2);
  file += "MTrk";
  PutBigEndian(file, static_cast<uint32_t>(track.size()), 4);
  return file + track;
}

}  // namespace tools
