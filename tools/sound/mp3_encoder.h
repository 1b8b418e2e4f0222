// Encodes stereo sound into an MP3 file in memory: constant 128 kbit/s (a three-minute song
// stays under 3 MB), 44.1 kHz, with a LAME tag that tells players the exact length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/byte_stream.h"
#include "tools/sound/stereo_sink.h"

struct lame_global_struct;

namespace tools {

inline constexpr int kMp3KilobitsPerSecond = 128;

class Mp3Encoder : public StereoSink {
 public:
  Mp3Encoder() = default;
  ~Mp3Encoder() override;
  Mp3Encoder(const Mp3Encoder&) = delete;
  Mp3Encoder& operator=(const Mp3Encoder&) = delete;

  bool Begin(int sampleRate, std::string& error) override;
  bool Write(const float* left, const float* right, size_t frames, std::string& error) override;
  // Ends the stream and hands over the file.
  bool Finish(document::Bytes& mp3, std::string& error);
  // The length of what has been written so far.
  double Seconds() const { return sampleRate_ ? static_cast<double>(frames_) / sampleRate_ : 0; }

 private:
  bool Take(int produced, std::string& error);

  lame_global_struct* lame_ = nullptr;
  int sampleRate_ = 0;
  uint64_t frames_ = 0;
  std::vector<unsigned char> buffer_;
  std::vector<float> left_, right_;  // one call's samples, within full scale
  document::Bytes mp3_;
};

}  // namespace tools
