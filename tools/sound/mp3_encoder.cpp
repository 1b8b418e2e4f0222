#include "tools/sound/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

constexpr int kOutputRate = 44100;
// LAME takes an int count of frames per call; the output buffer size is its rule for that count.
constexpr size_t kFramesPerCall = 8192;
// 8192 frames give 10240 + 7200 = 17440 bytes.
constexpr size_t kBufferBytes = kFramesPerCall * 5 / 4 + 7200;

// A sound decoded from outside may hold any float, and LAME asserts on samples far out of range:
// each goes in within full scale, its contract, and what is not a number as silence.
void CopyInFullScale(const float* from, size_t count, float* to) {
  for (size_t i = 0; i < count; ++i) {
    to[i] = std::isnan(from[i]) ? 0.0f : std::clamp(from[i], -1.0f, 1.0f);
  }
}

}  // namespace

Mp3Encoder::~Mp3Encoder() {
  if (lame_) lame_close(lame_);
}

bool Mp3Encoder::Begin(int sampleRate, std::string& error) {
  lame_ = lame_init();
  if (!lame_) {
    error = "the MP3 encoder cannot start";
    return false;
  }
  lame_set_num_channels(lame_, 2);
  lame_set_in_samplerate(lame_, sampleRate);
  lame_set_out_samplerate(lame_, kOutputRate);
  lame_set_VBR(lame_, vbr_off);
  lame_set_brate(lame_, kMp3KilobitsPerSecond);
  lame_set_mode(lame_, JOINT_STEREO);
  lame_set_quality(lame_, 7);
  lame_set_bWriteVbrTag(lame_, 1);
  if (lame_init_params(lame_) < 0) {
    error = "the MP3 encoder refuses a sample rate of " + std::to_string(sampleRate) + " Hz";
    return false;
  }
  sampleRate_ = sampleRate;
  buffer_.resize(kBufferBytes);
  left_.resize(kFramesPerCall);
  right_.resize(kFramesPerCall);
  return true;
}

bool Mp3Encoder::Write(const float* left, const float* right, size_t frames,
                       std::string& error) {
  while (frames > 0) {
    size_t count = std::min(frames, kFramesPerCall);
    CopyInFullScale(left, count, left_.data());
    CopyInFullScale(right, count, right_.data());
    int produced =
        lame_encode_buffer_ieee_float(lame_, left_.data(), right_.data(), static_cast<int>(count),
                                      buffer_.data(), static_cast<int>(kBufferBytes));
    if (!Take(produced, error)) return false;
    left += count;
    right += count;
    frames -= count;
    frames_ += count;
  }
  return true;
}

// A negative count is a LAME error code. Zero is normal, since LAME may hold sound back until it
// has enough for a frame.
bool Mp3Encoder::Take(int produced, std::string& error) {
  if (produced < 0) {
    error = "the MP3 encoder failed (" + std::to_string(produced) + ")";
    return false;
  }
  mp3_.append(reinterpret_cast<const char*>(buffer_.data()), static_cast<size_t>(produced));
  return true;
}

bool Mp3Encoder::Finish(document::Bytes& mp3, std::string& error) {
  if (!Take(lame_encode_flush(lame_, buffer_.data(), static_cast<int>(kBufferBytes)), error)) {
    return false;
  }
  // The first frame was written blank; now that the length is known it becomes the LAME tag.
  size_t tagSize = lame_get_lametag_frame(lame_, buffer_.data(), kBufferBytes);
  // The tag replaces bytes already there, so it must fit inside them.
  if (tagSize > 0 && tagSize <= mp3_.size()) {
    std::copy_n(buffer_.data(), tagSize, mp3_.begin());
  }
  mp3 = std::move(mp3_);
  mp3_.clear();
  return true;
}

}  // namespace tools
