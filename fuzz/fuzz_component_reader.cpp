// Component streams from cards and language files: reading must fail cleanly or fill the
// component so that writing it and reading the result gives the same stream again. Several
// streams may follow one another, so the harness reads until the first failure.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/component_stream.h"
#include "document/pic_holder.h"
#include "tests/document/sample_component.h"

namespace {

using document::Bytes;
using document::MemoryStream;
using document::RawPicture;
using document::testing::TSample;

Bytes Written(const document::Component& component) {
  MemoryStream stream;
  if (!document::WriteComponentStream(stream, component)) std::abort();
  return stream.Data();
}

void CheckRoundTrip(const TSample& read) {
  Bytes first = Written(read);
  RawPicture picture;
  TSample again;
  again.picture = &picture;
  MemoryStream stream{Bytes(first)};
  std::string error;
  if (!document::ReadComponentStream(stream, again, error)) std::abort();
  if (stream.Position() != stream.Size() || Written(again) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes(reinterpret_cast<const char*>(data), size);
  MemoryStream stream{Bytes(bytes)};
  std::string error;
  for (;;) {
    uint64_t start = stream.Position();
    RawPicture picture;
    TSample sample;
    sample.picture = &picture;
    if (!document::ReadComponentStream(stream, sample, error)) break;
    if (stream.Position() <= start) std::abort();
    CheckRoundTrip(sample);
  }

  MemoryStream holderStream{std::move(bytes)};
  RawPicture picture;
  document::TPic holder(&picture);
  document::ReadComponentStream(holderStream, holder, error);
  return 0;
}
