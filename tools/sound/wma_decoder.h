// Decodes a WMA file (Windows Media Audio in an ASF container) from memory into a sink, as
// stereo at the file's own sample rate. Only the ASF reader and the WMA decoders are let near
// the bytes.
#pragma once

#include <string>

#include "document/byte_stream.h"
#include "tools/sound/stereo_sink.h"

namespace tools {

// False with error set when the file is not a WMA the decoder takes, yields no sound, or plays
// longer than maxSeconds.
bool DecodeWma(const document::Bytes& file, double maxSeconds, StereoSink& sink,
               std::string& error);

}  // namespace tools
