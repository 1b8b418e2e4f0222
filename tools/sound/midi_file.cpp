/*
 * Turns the bytes of a Standard MIDI File into channel messages timed in seconds. ReadTrack adds
 * each track's events, stamped with absolute ticks, to one list, which is then sorted by tick. A
 * single pass over it converts ticks to seconds and counts open notes to find where the song ends.
 * No time can be worked out before the tracks are merged, because a tempo change in one track
 * applies to the others too.
 */
#include "tools/sound/midi_file.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tools {
namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 beats a minute

// What a track holds that matters for playing: channel messages, tempo changes, its end.
struct TimedEvent {
  enum Kind : uint8_t { kChannel, kTempo, kTrackEnd };
  uint64_t tick;
  Kind kind;
  uint8_t status = 0, data1 = 0, data2 = 0;
  uint32_t tempo = 0;
};

// A window on the file that reads never leave. position_ must not pass end_, or Left would wrap
// round to a huge number; callers check the chunk's length before making one. A failed read may
// already have consumed some bytes.
class ByteReader {
 public:
  ByteReader(const document::Bytes& bytes, size_t begin, size_t end)
      : bytes_(bytes), position_(begin), end_(end) {}

  bool AtEnd() const { return position_ >= end_; }
  size_t Left() const { return end_ - position_; }
  bool Byte(uint8_t& value) {
    if (AtEnd()) return false;
    value = static_cast<uint8_t>(bytes_[position_++]);
    return true;
  }
  bool BigEndian(int count, uint32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
      uint8_t byte;
      if (!Byte(byte)) return false;
      value = value << 8 | byte;
    }
    return true;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  bool Quantity(uint32_t& value) {
    // Each byte adds seven bits, high ones first, and its top bit says that another follows: 81 48
    // gives 1 << 7 | 0x48 = 200. A fourth byte with that bit still set is refused.
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t byte;
      if (!Byte(byte)) return false;
      value = value << 7 | (byte & 0x7F);
      if (!(byte & 0x80)) return true;
    }
    return false;
  }
  bool Skip(uint32_t count) {
    // Comparing with what is left, before adding, keeps a huge count from overflowing the
    // position.
    if (count > Left()) return false;
    position_ += count;
    return true;
  }
  size_t Position() const { return position_; }

 private:
  const document::Bytes& bytes_;
  size_t position_;
  size_t end_;
};

// Program change (C0) and channel pressure (D0) carry one data byte, the other channel messages
// two.
int DataBytesOf(uint8_t status) {
  uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool Damaged(std::string& error, const std::string& why) {
  error = "the MIDI sound is damaged: " + why;
  return false;
}

// The reader is passed by value, so the caller's own position does not move and it skips the chunk
// itself.
bool ReadTrack(ByteReader track, int number, std::vector<TimedEvent>& events,
               std::string& error) {
  const std::string where = " in track " + std::to_string(number);
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!track.AtEnd()) {
    uint32_t delta;
    uint8_t first;
    if (!track.Quantity(delta) || !track.Byte(first)) {
      return Damaged(error, "an event is cut short" + where);
    }
    tick += delta;
    uint8_t status = first;
    // After 90 3C 40, the bytes 10 3E 40 are a delta of 16 and a second 90 message, since 3E is
    // below 0x80.
    if (first < 0x80) {
      // Running status: the byte read is already the first data byte.
      if (running == 0) return Damaged(error, "data without a status byte" + where);
      status = running;
    }
    if (status < 0xF0) {
      running = status;
      std::array<uint8_t, 2> data{};
      int count = DataBytesOf(status);
      int next = 0;
      if (first < 0x80) data[next++] = first;
      for (; next < count; ++next) {
        if (!track.Byte(data[next])) return Damaged(error, "an event is cut short" + where);
      }
      // A message with one data byte leaves data[1] at 0, so both can be checked alike.
      if (data[0] >= 0x80 || data[1] >= 0x80) {
        return Damaged(error, "a data byte out of range" + where);
      }
      events.push_back({tick, TimedEvent::kChannel, status, data[0], data[1]});
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {  // system exclusive: nothing the page's synth needs
      uint32_t length;
      if (!track.Quantity(length) || !track.Skip(length)) {
        return Damaged(error, "a system exclusive message is cut short" + where);
      }
      continue;
    }
    if (status != 0xFF) return Damaged(error, "an unknown event" + where);
    uint8_t type;
    uint32_t length;
    // With the length checked here, the BigEndian and Skip calls below cannot fail, and their
    // results are not looked at.
    if (!track.Byte(type) || !track.Quantity(length) || length > track.Left()) {
      return Damaged(error, "a meta event is cut short" + where);
    }
    if (type == 0x2F) break;  // end of track
    if (type == 0x51 && length == 3) {
      uint32_t tempo;
      track.BigEndian(3, tempo);
      events.push_back({tick, TimedEvent::kTempo, 0, 0, 0, tempo});
      continue;
    }
    track.Skip(length);
  }
  // Keeps the moment the track ends, even if its last event is no channel message: ReadMidiFile
  // ends the song there when a note is still held.
  events.push_back({tick, TimedEvent::kTrackEnd});
  return true;
}

// Seconds per tick before any tempo change; 0 when the division is not a valid one.
// With a frame-based division the tempo of the file does not apply.
double SecondsPerTick(uint16_t division, bool& tempoApplies) {
  tempoApplies = !(division & 0x8000);
  // With 480 ticks to a quarter note this is 0.5 / 480, about 1.04 milliseconds.
  if (tempoApplies) return division == 0 ? 0 : kDefaultTempo / 1e6 / division;
  // The high byte is the frame rate, negated: 0xE728 means 25 frames of 40 ticks, so a tick lasts
  // 1/1000 second.
  int framesPerSecond = -static_cast<int8_t>(division >> 8);
  int ticksPerFrame = division & 0xFF;
  double rate = framesPerSecond == 29 ? 29.97 : framesPerSecond;
  bool known = framesPerSecond == 24 || framesPerSecond == 25 || framesPerSecond == 29 ||
               framesPerSecond == 30;
  return known && ticksPerFrame > 0 ? 1 / (rate * ticksPerFrame) : 0;
}

}  // namespace

bool ReadMidiFile(const document::Bytes& file, double maxSeconds, MidiSong& song,
                  std::string& error) {
  ByteReader reader(file, 0, file.size());
  uint32_t id, headerLength, format, division, ignored;
  if (!reader.BigEndian(4, id) || id != 0x4D546864 /* MThd */) {
    error = "the MIDI sound is not a Standard MIDI File";
    return false;
  }
  // At least six bytes are known to be there after this, so the three two-byte reads below need no
  // check.
  if (!reader.BigEndian(4, headerLength) || headerLength < 6 || headerLength > reader.Left()) {
    return Damaged(error, "the header is cut short");
  }
  reader.BigEndian(2, format);
  reader.BigEndian(2, ignored);  // the track count: the chunks that are there are what counts
  reader.BigEndian(2, division);
  reader.Skip(headerLength - 6);
  if (format > 2) return Damaged(error, "unknown format " + std::to_string(format));
  if (format == 2) {
    error = "the MIDI sound is of format 2 (independent patterns), which is not played";
    return false;
  }
  bool tempoApplies;
  double secondsPerTick = SecondsPerTick(static_cast<uint16_t>(division), tempoApplies);
  if (secondsPerTick == 0) return Damaged(error, "its time division is invalid");

  std::vector<TimedEvent> events;
  int tracks = 0;
  while (reader.Left() >= 8) {
    uint32_t length;
    reader.BigEndian(4, id);
    reader.BigEndian(4, length);
    if (id != 0x4D54726B /* MTrk */) {
      if (!reader.Skip(length)) break;  // trailing bytes that are no track of ours
      continue;
    }
    if (length > reader.Left()) return Damaged(error, "a track is cut short");
    ++tracks;
    if (!ReadTrack(ByteReader(file, reader.Position(), reader.Position() + length), tracks,
                   events, error)) {
      return false;
    }
    reader.Skip(length);
  }
  if (tracks == 0) return Damaged(error, "it holds no track");

  // Tracks play together: one timeline, and at the same tick the earlier track goes first.
  std::stable_sort(events.begin(), events.end(),
                   [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });

  // Open notes by channel and key: key 36 on channel 9 is at 9 * 128 + 36 = 1188. These are
  // counts, not flags, because a key can be struck again before it is let go.
  std::array<uint32_t, 16 * 128> sounding{};
  int notesSounding = 0;
  bool anyNote = false;
  double seconds = 0, noteEnd = 0, lastEvent = 0;
  uint64_t tick = 0;
  song.events.clear();
  for (const TimedEvent& event : events) {
    // The time since the last event is added at the old rate before a tempo event changes it, so a
    // new tempo counts only from its own tick on.
    seconds += static_cast<double>(event.tick - tick) * secondsPerTick;
    tick = event.tick;
    lastEvent = seconds;
    if (event.kind == TimedEvent::kTempo) {
      if (tempoApplies) secondsPerTick = event.tempo / 1e6 / division;
      continue;
    }
    if (event.kind != TimedEvent::kChannel) continue;
    song.events.push_back({seconds, event.status, event.data1, event.data2});
    uint8_t kind = event.status & 0xF0;
    // ReadTrack has made sure that data1 is below 0x80, so the index is in range for messages
    // other than notes too.
    uint32_t& count = sounding[(event.status & 0x0F) * 128 + event.data1];
    // A note-on with velocity 0 is a note-off, so it falls to the other branch. There, a release
    // with no open note is passed over, which keeps the counts from wrapping and noteEnd from
    // moving.
    if (kind == 0x90 && event.data2 > 0) {
      anyNote = true;
      ++count;
      ++notesSounding;
    } else if ((kind == 0x80 || kind == 0x90) && count > 0) {
      --count;
      --notesSounding;
      noteEnd = seconds;
    }
  }
  if (!anyNote) {
    error = "the MIDI sound holds no note";
    return false;
  }
  // A note never let go sounds until the file ends.
  song.end = notesSounding > 0 ? lastEvent : noteEnd;
  if (song.end > maxSeconds) {
    char text[120];
    std::snprintf(text, sizeof text,
                  "the MIDI sound plays %.0f seconds, longer than the %.0f allowed", song.end,
                  maxSeconds);
    error = text;
    return false;
  }
  while (!song.events.empty() && song.events.back().seconds > song.end) song.events.pop_back();
  return true;
}

}  // namespace tools
