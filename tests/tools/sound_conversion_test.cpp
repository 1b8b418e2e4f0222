// MIDI and WMA sounds made here become MP3 of the right length that is not silent, measured by
// decoding the MP3 with a decoder of its own (mpg123); damaged sounds give a warning instead.
#include "tools/sound/sound_conversion.h"

#include <gtest/gtest.h>
#include <mpg123.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/card_document.h"
#include "gfx/bmp_writer.h"
#include "page/card_page.h"
#include "tests/tools/carried_card.h"
#include "tools/commands/commands.h"
#include "tools/sound/midi_writer.h"
#include "tools/sound/mp3_encoder.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// Both values stay 0 when nothing could be decoded, so an empty or unreadable MP3 fails the length
// and loudness checks instead of passing by chance.
struct DecodedMp3 {
  double seconds = 0;
  double rms = 0;  // of all samples, 1 = full scale
};

// Feeds the whole MP3 to mpg123 at once, then reads 16-bit samples block by block until the status
// is no longer MPG123_OK, adding up squares and counting samples on the way. The unique_ptr
// deletes the handle on return.
DecodedMp3 DecodeMp3(const std::string& mp3) {
  mpg123_init();
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, nullptr),
                                                                 mpg123_delete);
  // Gapless decoding drops the delay and padding an encoder adds, where the MP3 records them, so
  // the measured length stays close to that of the sound itself. The flags have to be set before
  // the feed is opened.
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  mpg123_open_feed(handle.get());
  mpg123_feed(handle.get(), reinterpret_cast<const unsigned char*>(mp3.data()), mp3.size());
  long rate = 0;
  int channels = 0, encoding = 0;
  std::vector<int16_t> block(8192);
  double squares = 0;
  size_t samples = 0;
  for (;;) {
    size_t bytes = 0;
    int status = mpg123_read(handle.get(), block.data(), block.size() * 2, &bytes);
    // mpg123 announces the output format before it hands out samples. Rate and channels are picked
    // up here; without them the length below would stay 0.
    if (status == MPG123_NEW_FORMAT) {
      mpg123_getformat(handle.get(), &rate, &channels, &encoding);
      continue;
    }
    // The block is counted before the status is tested, because the read that ends the loop can
    // still deliver samples.
    for (size_t i = 0; i < bytes / 2; ++i) squares += std::pow(block[i] / 32768.0, 2);
    samples += bytes / 2;
    if (status != MPG123_OK) break;
  }
  DecodedMp3 decoded;
  // The count covers the samples of all channels together, so it is divided by the channels first:
  // 88200 samples in stereo at 44100 Hz are 44100 per channel, or 1 s.
  if (rate > 0 && channels > 0) decoded.seconds = static_cast<double>(samples) / channels / rate;
  if (samples > 0) decoded.rms = std::sqrt(squares / samples);
  return decoded;
}

// A WMA (wmav2 in ASF) of a 440 Hz tone, written by FFmpeg into memory.
class WmaWriter {
 public:
  // Sets up encoder, stream and output, encodes the tone frame by frame, flushes, and returns a
  // copy of the collected bytes. Neither bytes_ nor position_ is reset, so one object writes one
  // file.
  std::string Write(double seconds, int rate, int channels) {
    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2(&format, nullptr, "asf", nullptr);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->sample_rate = rate;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&encoder->ch_layout, channels);
    encoder->bit_rate = 64000;
    // Formats that keep the codec's setup data in the file header need the encoder to put it in
    // its context rather than in the packets. The flag only counts if it is set before
    // avcodec_open2.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    EXPECT_GE(avcodec_open2(encoder, codec, nullptr), 0);
    AVStream* stream = avformat_new_stream(format, nullptr);
    // Copied after the encoder is opened, since opening fills in values the header needs, such as
    // the codec's extra data.
    avcodec_parameters_from_context(stream->codecpar, encoder);
    stream->time_base = {1, rate};

    // The buffer comes from av_malloc because FFmpeg may replace it with one of its own while
    // writing; for the same reason the cleanup frees format->pb->buffer and not this pointer.
    auto* buffer = static_cast<unsigned char*>(av_malloc(4096));
    // The 1 makes the context writable, and there is no read callback. Passing this as the opaque
    // pointer lets the static callbacks reach bytes_ and position_. Seek is needed because the ASF
    // muxer returns to its header at the end to fill in sizes.
    format->pb = avio_alloc_context(buffer, 4096, 1, this, nullptr, WritePacket, Seek);
    EXPECT_GE(avformat_write_header(format, nullptr), 0);

    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int total = static_cast<int>(seconds * rate);
    // The last frame may be short. With a frame size of 2048, 1.5 s at 44100 Hz is 66150 samples:
    // 32 full frames and one of 614.
    for (int done = 0; done < total; done += encoder->frame_size) {
      frame->nb_samples = std::min(encoder->frame_size, total - done);
      frame->format = encoder->sample_fmt;
      frame->sample_rate = rate;
      av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
      // Timestamps count samples from the start of the sound; Encode converts the packets' times
      // to the stream's unit.
      frame->pts = done;
      // Allocates by the sample count, format and channel layout, so these must be set first. The
      // unref at the end of each pass clears them again, which is why every pass sets them anew.
      av_frame_get_buffer(frame, 0);
      for (int c = 0; c < channels; ++c) {
        // The sample format is planar: each channel has its own array instead of taking turns in
        // one.
        auto* samples = reinterpret_cast<float*>(frame->extended_data[c]);
        for (int i = 0; i < frame->nb_samples; ++i) {
          // Using done + i keeps the wave continuous across frames. A sine with a peak of 0.5 has
          // an RMS of about 0.35, well above the 0.1 the WMA test asks for.
          samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * (done + i) / rate));
        }
      }
      Encode(encoder, frame, format, stream, packet);
      av_frame_unref(frame);
    }
    // A null frame tells the encoder that the input has ended, so that it gives out the packets it
    // still holds. This has to come before the trailer, or the end of the tone would be lost.
    Encode(encoder, nullptr, format, stream, packet);
    // Writes out what the muxer still holds and completes the header, so bytes_ is whole only
    // after this call, and the output context must live until then.
    av_write_trailer(format);

    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    av_freep(&format->pb->buffer);
    avio_context_free(&format->pb);
    avformat_free_context(format);
    return bytes_;
  }

 private:
  // Sends one frame and takes packets until the encoder has no more, reported as a negative
  // result. Emptying it each time leaves it ready for the next frame.
  static void Encode(AVCodecContext* encoder, AVFrame* frame, AVFormatContext* format,
                     AVStream* stream, AVPacket* packet) {
    avcodec_send_frame(encoder, frame);
    while (avcodec_receive_packet(encoder, packet) >= 0) {
      // The muxer may choose another time base for the stream when it writes the header, so the
      // times are converted with the one in force now.
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's data and leaves the packet blank, so the same one can be used for
      // the next round.
      av_interleaved_write_frame(format, packet);
    }
  }
  // Writes at the current position, growing the string only when the data reaches past its end.
  // After a seek back to 50 in a string of 4096 bytes, 100 bytes replace those from 50 to 149 and
  // the length stays the same.
  static int WritePacket(void* opaque, uint8_t* data, int size) {
    auto* writer = static_cast<WmaWriter*>(opaque);
    std::string& bytes = writer->bytes_;
    if (writer->position_ + size > bytes.size()) bytes.resize(writer->position_ + size);
    std::memcpy(bytes.data() + writer->position_, data, size);
    writer->position_ += size;
    return size;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* writer = static_cast<WmaWriter*>(opaque);
    // With AVSEEK_SIZE FFmpeg asks for the length of the output, and the position must not move.
    // SEEK_SET needs no case below, as its offset is already absolute.
    if (whence == AVSEEK_SIZE) return static_cast<int64_t>(writer->bytes_.size());
    if (whence == SEEK_CUR) offset += static_cast<int64_t>(writer->position_);
    if (whence == SEEK_END) offset += static_cast<int64_t>(writer->bytes_.size());
    writer->position_ = static_cast<size_t>(offset);
    return offset;
  }

  std::string bytes_;
  // Where the next write goes; it lies before the end of bytes_ after a seek back.
  size_t position_ = 0;
};

std::string Wma(double seconds, int rate = 44100, int channels = 2) {
  return WmaWriter().Write(seconds, rate, channels);
}

// Notes of a quarter of a second each (at 120 beats a minute, 480 ticks a quarter note).
MidiTune Tune(std::vector<MidiNote> notes, std::vector<uint8_t> programs = {0}) {
  // Only programs and notes are set. Tempo and time division stay at MidiTune's defaults, on which
  // the lengths expected by the tests depend.
  MidiTune tune;
  tune.programs = std::move(programs);
  tune.notes = std::move(notes);
  return tune;
}

// Where the notes end, in seconds.
double NotesEnd(const MidiTune& tune) {
  // Takes the latest end, not the end of the last note listed: in the chord with drums the chord
  // ends at 960 + 1440 = 2400 ticks, or 2.5 s, while the last drum ends at 1560. A tune without
  // notes gives 0.
  uint32_t end = 0;
  for (const MidiNote& note : tune.notes) end = std::max(end, note.start + note.length);
  return end * tune.SecondsPerTick();
}

// The byte order of lengths in a MIDI file, highest byte first: 258 becomes 00 00 01 02.
std::string BigEndian32(size_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A MIDI file of the given format and time division (two bytes) with the given tracks.
std::string MidiFile(int format, const std::string& division,
                     const std::vector<std::string>& tracks) {
  // The explicit length of 9 keeps the zero bytes, at which a plain literal would be cut off.
  // Format and track count each get a zero high byte, so both must stay below 256.
  std::string file = std::string("MThd\0\0\0\6\0", 9) + static_cast<char>(format) + '\0' +
                     static_cast<char>(tracks.size()) + division;
  // The length is taken from the track as given, so a track with bad events still sits in a
  // well-formed chunk and the converter has to find the fault in the events.
  for (const std::string& track : tracks) file += "MTrk" + BigEndian32(track.size()) + track;
  return file;
}

// The end-of-track event. It starts with a zero byte, hence the explicit length.
const std::string kEnd = std::string("\x00\xFF\x2F\x00", 4);

struct MidiCase {
  // Becomes part of the test's name, so it must be unique within the list and hold only letters,
  // digits and underscores.
  const char* name;
  std::string file;
  double notesEnd;  // seconds
};

// Takes the expected length from the same tune that is written to the file, so the two cannot
// drift apart.
MidiCase FromTune(const char* name, const MidiTune& tune) {
  return {name, WriteMidiFile(tune), NotesEnd(tune)};
}

std::vector<MidiCase> MidiCases() {
  // 1920 ticks, four quarter notes: 2 s at the default tempo, 1 s at the conductor's double one.
  std::string note = std::string("\x00\x90\x45\x60\x8F\x00\x80\x45\x00", 9) + kEnd;
  // Sets 0x03D090 = 250000 microseconds a quarter note, half the default of 500000.
  std::string doubleTempo = std::string("\x00\xFF\x51\x03\x03\xD0\x90", 7);
  return {
      FromTune("FourPianoNotes", Tune({{0, 240, 0, 72, 100}, {240, 240, 0, 76, 100},
                                       {480, 240, 0, 79, 100}, {720, 240, 0, 84, 100}})),
      // The silence before the first note is part of the song; drums play on channel 10.
      FromTune("ChordAfterARestWithDrums",
               Tune({{960, 1440, 0, 60, 90}, {960, 1440, 1, 64, 90}, {960, 1440, 1, 67, 90},
                     {960, 120, 9, 36, 120}, {1440, 120, 9, 38, 120}},
                    {48, 48})),
      {"ConductorTrackTempoForAllTracks", MidiFile(1, "\x01\xE0", {doubleTempo + kEnd, note}), 1.0},
      // 25 frames a second of 40 ticks: 1920 ticks are 1.92 s, whatever the tempo.
      {"FramesDivision", MidiFile(0, "\xE7\x28", {doubleTempo + note}), 1.92},
  };
}

class MidiConversion : public testing::TestWithParam<MidiCase> {};

TEST_P(MidiConversion, GivesMp3AsLongAsTheNotesAndAudible) {
  ConvertedSound converted;
  std::string error;
  ASSERT_TRUE(ConvertSoundForPage(GetParam().file, document::kMidi, converted, error)) << error;
  DecodedMp3 decoded = DecodeMp3(converted.mp3);
  // The MP3 may run on past the last note: SoundForPage below reports 0.8 s for a single note of
  // 0.5 s. The reported length is held to the decoded one much more tightly.
  EXPECT_NEAR(decoded.seconds, GetParam().notesEnd, 0.5);
  EXPECT_NEAR(converted.seconds, decoded.seconds, 0.05);
  EXPECT_GT(decoded.rms, 0.003);  // silence decodes to 0; one fading piano note gives 0.008
  EXPECT_NE(DescribeConversion(document::kMidi, converted).find("MIDI sound converted to MP3"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tunes, MidiConversion, testing::ValuesIn(MidiCases()),
                         [](const testing::TestParamInfo<MidiCase>& info) {
                           return info.param.name;
                         });

struct WmaCase {
  const char* name;
  int rate;
  int channels;
};

class WmaConversion : public testing::TestWithParam<WmaCase> {};

// Runs a 1.5 s tone through the converter in stereo and in mono at half the rate. A mix-up of rate
// or channels would double or halve the length and so miss the 0.5 s tolerance.
TEST_P(WmaConversion, GivesMp3AsLongAsTheSoundAndAudible) {
  constexpr double kSeconds = 1.5;
  ConvertedSound converted;
  std::string error;
  ASSERT_TRUE(ConvertSoundForPage(Wma(kSeconds, GetParam().rate, GetParam().channels),
                                  document::kWma, converted, error))
      << error;
  DecodedMp3 decoded = DecodeMp3(converted.mp3);
  EXPECT_NEAR(decoded.seconds, kSeconds, 0.5);
  EXPECT_GT(decoded.rms, 0.1);  // a tone at half of full scale
}

INSTANTIATE_TEST_SUITE_P(Formats, WmaConversion,
                         testing::Values(WmaCase{"Stereo44100", 44100, 2},
                                         WmaCase{"Mono22050", 22050, 1}),
                         [](const testing::TestParamInfo<WmaCase>& info) {
                           return info.param.name;
                         });

// A damaged WMA decodes to any float at all; the encoder's library asserts on such samples.
TEST(Mp3Encoding, SamplesOutOfRangeOrNotNumbersGoInAtFullScale) {
  Mp3Encoder encoder;
  std::string error;
  ASSERT_TRUE(encoder.Begin(44100, error)) << error;
  std::vector<float> left(44100), right(44100, std::nanf(""));
  // The sign changes every 50 samples, which makes a square wave of 441 Hz whose values lie far
  // beyond the range of -1 to 1. The right channel holds only NaN.
  for (size_t i = 0; i < left.size(); ++i) left[i] = (i / 50) % 2 ? 1e30f : -1e30f;
  ASSERT_TRUE(encoder.Write(left.data(), right.data(), left.size(), error)) << error;
  document::Bytes mp3;
  ASSERT_TRUE(encoder.Finish(mp3, error)) << error;
  DecodedMp3 decoded = DecodeMp3(mp3);
  EXPECT_NEAR(decoded.seconds, 1, 0.1);
  // Full scale on one side and silence on the other give an RMS of about 0.71 over both channels,
  // so 0.3 leaves room for what the encoding changes.
  EXPECT_GT(decoded.rms, 0.3);  // a full-scale square wave on one side, silence on the other
}

std::string MidiWithTrack(const std::string& track) { return MidiFile(0, "\x01\xE0", {track}); }

struct RefusedCase {
  const char* name;
  uint8_t soundType;
  std::string sound;
  std::string warning;  // a part of the warning
  // Cases that leave this out run with the converter's usual limit; WmaTooLong sets 1.0 to refuse
  // a sound of 1.5 s without needing a long one.
  double maxSeconds = kLongestConvertedSeconds;
};

class RefusedSound : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSound, GivesAWarningAndNoMp3) {
  const RefusedCase& refused = GetParam();
  ConvertedSound converted;
  std::string error;
  EXPECT_FALSE(ConvertSoundForPage(refused.sound, refused.soundType, converted, error,
                                   refused.maxSeconds));
  EXPECT_NE(error.find(refused.warning), std::string::npos) << error;
  // A refused sound must not leave a partly written MP3 behind.
  EXPECT_TRUE(converted.mp3.empty());
}

// A complete, valid note of 480 ticks (0x83 0x60 is 3 * 128 + 96) without an end of track. Files
// that are bad for another reason contain it, so they are not refused merely for having no note.
const std::string kNote = std::string("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00", 9);

// Each case pairs a sound with words from the message it must give, so a sound refused for the
// wrong reason fails too. The damaged ones are mostly cut from, or built around, valid data.
std::vector<RefusedCase> RefusedCases() {
  // Cut to 10 bytes, this ends inside the 14-byte file header; without its last 6 bytes, the track
  // is shorter than its chunk says.
  std::string melody = WriteMidiFile(Tune({{0, 480, 0, 60, 100}}));
  // One note that starts after eleven minutes: 660 s at 120 beats a minute is 633600 ticks.
  std::string late = MidiWithTrack(std::string("\xA6\xDE\x00\x90\x3C\x64\x10\x80\x3C\x00", 10) +
                                   kEnd);
  std::string wma = Wma(1.5);
  return {
      {"EmptyMidi", document::kMidi, "", "not a Standard MIDI File"},
      {"HeaderOnly", document::kMidi, melody.substr(0, 10), "damaged"},
      {"TrackCutShort", document::kMidi, melody.substr(0, melody.size() - 6), "cut short"},
      {"DataByteOutOfRange", document::kMidi,
       MidiWithTrack(std::string("\x00\x90\x3C\xE4", 4) + kEnd), "out of range"},
      {"DataWithoutStatus", document::kMidi, MidiWithTrack(std::string("\x00\x3C\x64", 3) + kEnd),
       "without a status"},
      {"QuantityTooLong", document::kMidi,
       MidiWithTrack(std::string("\xFF\xFF\xFF\xFF\x7F", 5) + kNote + kEnd), "damaged"},
      {"NoNote", document::kMidi, MidiWithTrack(std::string("\x00\xC0\x05", 3) + kEnd),
       "no note"},
      {"TooLong", document::kMidi, late, "longer than"},
      {"FormatTwo", document::kMidi, MidiFile(2, "\x01\xE0", {kNote + kEnd}), "format 2"},
      {"ZeroDivision", document::kMidi, MidiFile(0, std::string(2, '\0'), {kNote + kEnd}),
       "time division"},
      {"EmptyWma", document::kWma, "", "cannot be decoded"},
      {"NotAnAsfFile", document::kWma, std::string(4000, '\x5A'), "cannot be decoded"},
      {"MidiCalledWma", document::kWma, melody, "cannot be decoded"},
      {"WmaHeaderOnly", document::kWma, wma.substr(0, 600), "cannot be decoded"},
      {"WmaTooLong", document::kWma, wma, "longer than", 1.0},
      {"Wave", document::kWave, "RIFF", "only MIDI and WMA"},
  };
}

INSTANTIATE_TEST_SUITE_P(Sounds, RefusedSound, testing::ValuesIn(RefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                           return info.param.name;
                         });

// What the page gets: the MP3 and a line saying so, or, for a damaged sound, nothing and a
// warning; sounds a browser plays itself are left alone.
TEST(SoundForPage, ConvertsSaysSoOrWarns) {
  std::string melody = WriteMidiFile(Tune({{0, 480, 0, 60, 100}}));
  std::ostringstream out, err;
  std::string mp3 = SoundForPage(document::kMidi, melody, out, err);
  ASSERT_GE(mp3.size(), 2u);
  // An MPEG frame starts with eleven set bits: a byte of 0xFF and the top three bits of the next.
  // The size check above must stop the test first, or these reads could go past the end.
  EXPECT_TRUE(mp3[0] == '\xFF' && (mp3[1] & 0xE0) == 0xE0) << "no MPEG frame at the start";
  EXPECT_NE(out.str().find("MIDI sound converted to MP3: 0.8 s"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");

  // Both streams are shared by all calls in this test, so the text already checked is cleared
  // before the next call.
  out.str("");
  // Thirty bytes keep the file header and the track's chunk header but only 8 bytes of the track.
  EXPECT_EQ(SoundForPage(document::kMidi, melody.substr(0, 30), out, err), "");
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("warning: the MIDI sound is damaged"), std::string::npos) << err.str();

  err.str("");
  EXPECT_EQ(SoundForPage(document::kWave, "RIFF....WAVE", out, err), "");
  // An empty sound is passed over without a word here, although ConvertSoundForPage itself refuses
  // an empty MIDI with a message.
  EXPECT_EQ(SoundForPage(document::kMidi, "", out, err), "");
  EXPECT_EQ(out.str() + err.str(), "");
}

// The web command with the web build at hand: the page gets the MP3 and the card in it keeps
// its MIDI; a damaged MIDI gives a warning and a page without converted sound.
TEST(WebCommandSound, ConvertsMidiForThePageOrWarns) {
  std::string shell, error;
  // Without a page shell to read there is nothing to build, so the test is skipped rather than
  // failed.
  if (!card_page::ReadPageShell(platform::DiskFiles(), shell, error)) GTEST_SKIP() << error;
  // The process id keeps test processes running at the same time out of each other's files.
  fs::path folder = fs::temp_directory_path() / ("web_sound_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  gfx::Bitmap bitmap(40, 30, 0x4080C0);
  std::string bmp;
  gfx::WriteBmp(bitmap, bmp, error);
  std::ofstream(folder / "picture.bmp", std::ios::binary) << bmp;
  const std::string melody = WriteMidiFile(Tune({{0, 480, 0, 60, 100}}));
  const std::pair<std::string, std::string> sounds[] = {
      {"good.mid", melody}, {"damaged.mid", melody.substr(0, 30)}};
  for (const auto& [name, bytes] : sounds) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    // Rewritten for each sound. The unnamed stream closes at the end of the statement, so the file
    // is complete on disk before RunMake reads it.
    std::ofstream(folder / "card.json")
        << R"({"picture": "picture.bmp", "sound": ")" << name << R"("})";
    const std::string card = (folder / (name + ".card")).string();
    const std::string page = (folder / (name + ".html")).string();
    std::ostringstream out, err;
    ASSERT_EQ(RunMake({(folder / "card.json").string(), "-o", card}, out, err), 0) << err.str();
    // The command must succeed for the damaged sound as well: that costs the page its converted
    // sound, not the page itself.
    ASSERT_EQ(RunWeb({card, "-o", page}, out, err), 0) << err.str();
    std::ifstream in(page, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // The card's bytes, its MIDI among them, are in the page as they are.
    std::ifstream cardIn(card, std::ios::binary);
    // CarriedCard returns an empty string when the page's card does not unpack, which cannot equal
    // the card file, so that case fails here too.
    EXPECT_EQ(CarriedCard(text), std::string(std::istreambuf_iterator<char>(cardIn), {}));
    const bool converted = name == "good.mid";
    // This text occurs when the element has nothing between its tags, so finding it means that the
    // page got no MP3.
    EXPECT_EQ(text.find("id=\"sound-data\"><") == std::string::npos, converted) << name;
    EXPECT_EQ(out.str().find("MIDI sound converted to MP3: 0.8 s") != std::string::npos,
              converted) << out.str();
    EXPECT_EQ(err.str().find("warning: the MIDI sound is damaged") != std::string::npos,
              !converted) << err.str();
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tools
