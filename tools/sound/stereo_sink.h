// Where rendered or decoded sound goes: blocks of stereo frames, samples as floats in -1..1.
#pragma once

#include <cstddef>
#include <string>

namespace tools {

class StereoSink {
 public:
  virtual ~StereoSink() = default;
  // Called once, before the first block.
  virtual bool Begin(int sampleRate, std::string& error) = 0;
  virtual bool Write(const float* left, const float* right, size_t frames, std::string& error) = 0;
};

}  // namespace tools
