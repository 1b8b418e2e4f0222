#include "tools/making/card_media.h"

#include <algorithm>
#include <filesystem>

#include "document/component_stream.h"
#include "document/pic_holder.h"
#include "document/zip_handler.h"
#include "tools/photos/jfif.h"

namespace tools {
namespace {

std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::optional<uint8_t> SoundTypeOfPath(const std::string& path) {
  std::string extension = LowerExtension(path);
  if (extension == ".mid" || extension == ".midi") return document::kMidi;
  if (extension == ".wav") return document::kWave;
  if (extension == ".mp3") return document::kMp3;
  if (extension == ".wma") return document::kWma;
  return std::nullopt;
}

std::string SoundExtension(uint8_t soundType) {
  switch (soundType) {
    case document::kMidi:
      return ".mid";
    case document::kWave:
      return ".wav";
    case document::kMp3:
      return ".mp3";
    case document::kWma:
      return ".wma";
    default:
      return {};
  }
}

bool IsCursorPath(const std::string& path) {
  std::string extension = LowerExtension(path);
  return extension == ".cur" || extension == ".ani";
}

bool PicturePayload(const document::Bytes& file, document::Bytes& payload, std::string& error) {
  std::string_view imageClass;
  if (file.compare(0, 2, "BM") == 0) {
    imageClass = document::kBitmapClass;
  } else if (IsJpeg(file)) {
    imageClass = document::kJpegClass;
  } else {
    error = "is neither a BMP nor a JPEG file";
    return false;
  }
  document::RawPicture picture;
  picture.LoadImage(imageClass, file);
  document::TPic holder(&picture);
  document::MemoryStream stream;
  if (!document::WriteComponentStream(stream, holder, error)) return false;
  payload = document::PackPayload(stream.Data());
  return true;
}

std::string PictureFormatName(const document::CardPicture& picture) {
  switch (picture.GetOrigin()) {
    case document::CardPicture::Origin::Bitmap:
      return "bitmap";
    case document::CardPicture::Origin::Jpeg:
      return "jpeg";
    default:
      return "none";
  }
}

std::string PictureExtension(const document::CardPicture& picture) {
  switch (picture.GetOrigin()) {
    case document::CardPicture::Origin::Bitmap:
      return ".bmp";
    case document::CardPicture::Origin::Jpeg:
      return ".jpg";
    default:
      return {};
  }
}

}  // namespace tools
