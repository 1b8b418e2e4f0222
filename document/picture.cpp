/*
 * Streams a picture as one binary property, Data: a length byte, the image class name, a 4-byte
 * file size and the image file. PictureData packs this and LoadPictureData checks and unpacks it,
 * so the two must change together.
 */
#include "document/picture.h"

#include <cstdint>

#include "base/byte_order.h"
#include "document/component_stream.h"
#include "document/stream_error.h"

namespace document {
namespace {

constexpr char kInvalidPictureData[] = "Invalid picture data";

Bytes PictureData(const Picture& picture) {
  // Cut to 255 so that the length fits its single byte.
  std::string imageClass = picture.ImageClassName().substr(0, 255);
  Bytes file = picture.ImageFile();
  if (file.size() > INT32_MAX) throw EStreamError(kStreamWriteError);
  Bytes data;
  data.reserve(1 + imageClass.size() + 4 + file.size());
  data += static_cast<char>(imageClass.size());
  data += imageClass;
  base::AppendLe32(data, static_cast<uint32_t>(file.size()));
  data += file;
  return data;
}

void LoadPictureData(Picture& picture, const Bytes& data) {
  // For a 7-letter class name classEnd is 8, the size is read from bytes 8 to 11 and the file
  // starts at 12. Without the cast to uint8_t, a length above 127 could come out negative.
  size_t classEnd = data.empty() ? 0 : 1 + static_cast<uint8_t>(data[0]);
  if (data.empty() || classEnd + 4 > data.size()) throw EStreamError(kStreamReadError);
  uint32_t fileSize = base::ReadLe32(data, classEnd);
  size_t fileStart = classEnd + 4;
  // Bytes after the file are tolerated and ignored.
  if (fileSize > data.size() - fileStart) throw EStreamError(kStreamReadError);
  if (!picture.LoadImage(std::string_view(data).substr(1, classEnd - 1),
                         data.substr(fileStart, fileSize))) {
    throw EStreamError(kInvalidPictureData);
  }
}

}  // namespace

const PropertyList& Picture::Properties() const {
  static const PropertyList list{
      BinaryProperty<Picture>("Data", &PictureData, &LoadPictureData)
          .StoredWhen([](const Persistent& owner) {
            return !static_cast<const Picture&>(owner).ImageClassName().empty();
          }),
  };
  return list;
}

}  // namespace document
