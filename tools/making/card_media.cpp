#include "tools/making/card_media.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "base/byte_order.h"
#include "document/component_stream.h"
#include "document/pic_holder.h"
#include "document/zip_handler.h"
#include "tools/photos/jfif.h"
#include "tools/photos/jpeg_segments.h"

namespace making {
namespace {

#ifdef _WIN32
constexpr char kFolderSeparators[] = "/\\";
#else
constexpr char kFolderSeparators[] = "/";
#endif

// The file name's last "." and what follows, as file systems name an extension: none for a
// name that only starts with its dot, such as ".wav", nor for "..".
std::string LowerExtension(const std::string& path) {
  const size_t nameStart = path.find_last_of(kFolderSeparators) + 1;  // npos + 1 is 0
  const std::string_view name = std::string_view(path).substr(nameStart);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return {};
  std::string extension(name.substr(dot));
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

bool IsCursorFile(const std::string& file) {
  if (file.size() >= 12 && file.compare(0, 4, "RIFF") == 0 && file.compare(8, 4, "ACON") == 0) return true;
  constexpr char kCursorType = 2;
  return file.size() >= 6 && file[0] == 0 && file[1] == 0 && file[2] == kCursorType && file[3] == 0 &&
         (file[4] != 0 || file[5] != 0);
}

bool PictureSizeAllowed(const document::Bytes& file, std::string& error) {
  int64_t width = 0, height = 0;
  if (tools::IsJpeg(file)) {
    const std::optional<std::pair<int, int>> size = tools::JpegFrameSize(file);
    if (!size) return true;
    width = size->first;
    height = size->second;
  } else if (file.compare(0, 2, "BM") == 0 && base::HasBytes(file, 14, 4)) {
    // The core header keeps 16-bit sides, the later ones 32-bit (a negative height is top-down).
    if (base::ReadLe32(file, 14) == 12 && base::HasBytes(file, 18, 4)) {
      width = base::ReadLe16(file, 18);
      height = base::ReadLe16(file, 20);
    } else if (base::HasBytes(file, 18, 8)) {
      width = std::abs(static_cast<int64_t>(static_cast<int32_t>(base::ReadLe32(file, 18))));
      height = std::abs(static_cast<int64_t>(static_cast<int32_t>(base::ReadLe32(file, 22))));
    }
  }
  if (width * height <= kMaxPicturePixels) return true;
  const int64_t megapixels = (width * height + 500'000) / 1'000'000;
  error = "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels (" + std::to_string(megapixels) +
          " megapixels); a card picture may hold at most " + std::to_string(kMaxPicturePixels / 1'000'000) +
          " megapixels";
  return false;
}

bool PicturePayload(const document::Bytes& file, document::Bytes& payload, std::string& error) {
  std::string_view imageClass;
  if (file.compare(0, 2, "BM") == 0) {
    imageClass = document::kBitmapClass;
  } else if (tools::IsJpeg(file)) {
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

}  // namespace making
