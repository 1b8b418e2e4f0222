/*
 * Reads the file from memory through libavformat, picks an audio stream and hands its packets to a
 * Decoder, which turns frames into left and right floats for the sink. Container, codec and sample
 * rate are checked before the sink begins, so a refusal up to that point leaves the sink
 * untouched. A later failure can come after blocks have been written. The library's objects are
 * released in reverse order of declaration, so that order matters.
 */
#include "tools/sound/wma_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace tools {
namespace {

constexpr int kIoBufferBytes = 4096;
// No single allocation a WMA file needs comes near this; a hostile header asks for more.
constexpr size_t kLargestAllocation = 64u << 20;
constexpr int kLowestRate = 8000, kHighestRate = 96000;

bool IsWmaCodec(AVCodecID id) {
  return id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2 || id == AV_CODEC_ID_WMAPRO ||
         id == AV_CODEC_ID_WMALOSSLESS || id == AV_CODEC_ID_WMAVOICE;
}

// The file in memory, read by the ASF reader through its own callbacks.
struct MemoryInput {
  // A reference, so the file's bytes must outlive the reader.
  const document::Bytes& bytes;
  size_t position = 0;

  static int Read(void* opaque, uint8_t* buffer, int size) {
    auto* input = static_cast<MemoryInput*>(opaque);
    // Position never passes the end, because Seek refuses such a place; otherwise this unsigned
    // subtraction would wrap round.
    size_t count = std::min(static_cast<size_t>(size), input->bytes.size() - input->position);
    if (count == 0) return AVERROR_EOF;
    std::memcpy(buffer, input->bytes.data() + input->position, count);
    input->position += count;
    return static_cast<int>(count);
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* input = static_cast<MemoryInput*>(opaque);
    int64_t size = static_cast<int64_t>(input->bytes.size());
    // Here the library asks for the size and the position must not move.
    if (whence == AVSEEK_SIZE) return size;
    // The force flag may be combined with the origin, so it is masked off before comparing. What
    // remains is the current position, the end or, by default, the start.
    int64_t base = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? static_cast<int64_t>(input->position)
                   : (whence & ~AVSEEK_FORCE) == SEEK_END ? size
                                                          : 0;
    // Comparing with size - base avoids a sum that could overflow on a huge offset. Seeking
    // exactly to the end is allowed, and the next Read then reports the end of the file.
    if (offset > size - base || base + offset < 0) return -1;
    input->position = static_cast<size_t>(base + offset);
    return base + offset;
  }
};

// The context does not free its buffer, so that goes first. It is taken from the context because
// the library may have replaced the one it was given.
struct IoDeleter {
  void operator()(AVIOContext* io) const {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
struct FormatDeleter {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// One sample of a decoded frame as a float in -1..1, whatever the decoder's sample format.
float SampleOf(const AVFrame& frame, int channel, int index) {
  auto format = static_cast<AVSampleFormat>(frame.format);
  bool planar = av_sample_fmt_is_planar(format);
  int channels = frame.ch_layout.nb_channels;
  const uint8_t* plane = frame.extended_data[planar ? channel : 0];
  // A planar format has one plane per channel, so the index alone is enough. Packed samples
  // alternate in plane 0: in stereo, sample 10 of channel 1 is at 10 * 2 + 1 = 21.
  size_t at = planar ? index : static_cast<size_t>(index) * channels + channel;
  switch (av_get_packed_sample_fmt(format)) {
    // Unsigned bytes are silent at 128, so 0 becomes -1 and 255 becomes about 0.99.
    case AV_SAMPLE_FMT_U8: return (plane[at] - 128) / 128.0f;
    case AV_SAMPLE_FMT_S16: return reinterpret_cast<const int16_t*>(plane)[at] / 32768.0f;
    case AV_SAMPLE_FMT_S32: return reinterpret_cast<const int32_t*>(plane)[at] / 2147483648.0f;
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(plane)[at];
    case AV_SAMPLE_FMT_DBL: return static_cast<float>(reinterpret_cast<const double*>(plane)[at]);
    default: return 0;
  }
}

// Turns packets into blocks for the sink and counts the frames against the limit. The codec and
// the sink are borrowed and must outlive it; the frame and the two sample buffers are reused from
// block to block.
class Decoder {
 public:
  Decoder(AVCodecContext* codec, int sampleRate, int64_t maxFrames, StereoSink& sink)
      : codec_(codec), sampleRate_(sampleRate), maxFrames_(maxFrames), sink_(sink),
        frame_(av_frame_alloc()) {}

  // Decodes one packet (or, with none, what the decoder still holds). A damaged packet is
  // skipped, as players do.
  bool Decode(const AVPacket* packet, std::string& error) {
    // A null packet tells the codec that the input has ended, and the loop below then collects its
    // last frames.
    if (avcodec_send_packet(codec_, packet) < 0) return true;
    // A packet may yield several frames or none, so this runs until the codec wants more input or
    // has finished.
    while (avcodec_receive_frame(codec_, frame_.get()) >= 0) {
      bool written = Take(*frame_, error);
      av_frame_unref(frame_.get());
      if (!written) return false;
    }
    return true;
  }
  int64_t Frames() const { return frames_; }

 private:
  bool Take(const AVFrame& frame, std::string& error) {
    int channels = frame.ch_layout.nb_channels;
    // The sink was told one sample rate at the start, so a frame at another rate is dropped: it
    // would play at the wrong speed. A dropped frame does not count as decoded sound.
    if (frame.sample_rate != sampleRate_ || channels < 1 || frame.nb_samples <= 0) return true;
    frames_ += frame.nb_samples;
    // The check comes before the write, so the block that crosses the limit never reaches the
    // sink. At 44100 Hz, 600 seconds allow 26460000 frames.
    if (frames_ > maxFrames_) {
      error = "the WMA sound plays longer than the " +
              std::to_string(maxFrames_ / sampleRate_) + " seconds allowed";
      return false;
    }
    left_.resize(frame.nb_samples);
    right_.resize(frame.nb_samples);
    // Mono plays on both sides; of more channels, the front pair is kept.
    int rightChannel = channels > 1 ? 1 : 0;
    for (int i = 0; i < frame.nb_samples; ++i) {
      left_[i] = SampleOf(frame, 0, i);
      right_[i] = SampleOf(frame, rightChannel, i);
    }
    return sink_.Write(left_.data(), right_.data(), left_.size(), error);
  }

  AVCodecContext* codec_;
  int sampleRate_;
  int64_t maxFrames_;
  StereoSink& sink_;
  std::unique_ptr<AVFrame, FrameDeleter> frame_;
  std::vector<float> left_, right_;
  int64_t frames_ = 0;
};

// Returns false so that callers can set the error and leave in one statement.
bool Refused(std::string& error, const std::string& why) {
  error = "the WMA sound cannot be decoded: " + why;
  return false;
}

}  // namespace

bool DecodeWma(const document::Bytes& file, double maxSeconds, StereoSink& sink,
               std::string& error) {
  av_log_set_level(AV_LOG_QUIET);  // the decoder's complaints are not the tool's output
  // Both this and the log level are settings of the whole process, not of this call.
  av_max_alloc(kLargestAllocation);

  MemoryInput input{file};
  auto* ioBuffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
  std::unique_ptr<AVIOContext, IoDeleter> io(
      ioBuffer ? avio_alloc_context(ioBuffer, kIoBufferBytes, 0, &input, MemoryInput::Read,
                                    nullptr, MemoryInput::Seek)
               : nullptr);
  if (!io) {
    // The buffer still belongs to this function if no context was made; freeing null does nothing.
    av_free(ioBuffer);
    return Refused(error, "out of memory");
  }
  AVFormatContext* opened = avformat_alloc_context();
  if (!opened) return Refused(error, "out of memory");
  opened->pb = io.get();
  // Marks the input as the caller's, so closing the format leaves it to the io pointer.
  opened->flags |= AVFMT_FLAG_CUSTOM_IO;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", "asf", 0);
  av_dict_set(&options, "codec_whitelist", "wmav1,wmav2,wmapro,wmalossless,wmavoice", 0);
  int status = avformat_open_input(&opened, nullptr, av_find_input_format("asf"), &options);
  // The library leaves the options it did not use in the dictionary, so it is freed whether or not
  // opening worked.
  av_dict_free(&options);
  if (status < 0) return Refused(error, "it is not an ASF file");  // opened is freed
  // Declared after io and input, so it is closed while both still exist.
  std::unique_ptr<AVFormatContext, FormatDeleter> format(opened);
  if (avformat_find_stream_info(format.get(), nullptr) < 0) {
    return Refused(error, "its streams cannot be read");
  }
  int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) return Refused(error, "it holds no sound");
  const AVCodecParameters* parameters = format->streams[stream]->codecpar;
  if (!IsWmaCodec(parameters->codec_id)) return Refused(error, "its sound is not WMA");
  const AVCodec* wma = avcodec_find_decoder(parameters->codec_id);
  std::unique_ptr<AVCodecContext, CodecDeleter> codec(avcodec_alloc_context3(wma));
  // A context can be allocated even without a decoder, so both are checked.
  if (!wma || !codec || avcodec_parameters_to_context(codec.get(), parameters) < 0) {
    return Refused(error, "no decoder for its sound");
  }
  codec->thread_count = 1;
  options = nullptr;
  // This codec context is separate from the format's, so it needs the whitelist again.
  av_dict_set(&options, "codec_whitelist", "wmav1,wmav2,wmapro,wmalossless,wmavoice", 0);
  status = avcodec_open2(codec.get(), wma, &options);
  av_dict_free(&options);
  if (status < 0) return Refused(error, "the decoder refuses its sound");
  int sampleRate = codec->sample_rate;
  if (sampleRate < kLowestRate || sampleRate > kHighestRate) {
    return Refused(error, "a sample rate of " + std::to_string(sampleRate) + " Hz");
  }
  if (!sink.Begin(sampleRate, error)) return false;

  Decoder decoder(codec.get(), sampleRate, static_cast<int64_t>(maxSeconds * sampleRate), sink);
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  if (!packet) return Refused(error, "out of memory");
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    // Packets of other streams count as handled. The packet is released before the result is
    // looked at, so that leaving early does not skip it.
    bool decoded = packet->stream_index != stream || decoder.Decode(packet.get(), error);
    av_packet_unref(packet.get());
    if (!decoded) return false;
  }
  // Without this last call the frames the codec still holds would be lost.
  if (!decoder.Decode(nullptr, error)) return false;
  // Damaged packets are skipped without an error, so a file with nothing else gets this far and is
  // caught only by the count.
  if (decoder.Frames() == 0) return Refused(error, "no sound could be decoded from it");
  return true;
}

}  // namespace tools
