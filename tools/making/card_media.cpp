/*
 * Sounds and cursor paths are told apart by file extension, while pictures and cursor files are
 * told apart by their leading bytes, so a picture counts as what it contains and not as what it is
 * called. PictureSizeAllowed looks at the header's dimensions alone and passes whatever it cannot
 * measure, which leaves refusing other kinds of file to PicturePayload. PicturePayload puts the
 * file into a picture, writes that through a holder as a component stream and packs the result.
 * The extension functions go the other way, from what a card holds to the file name it is
 * extracted under.
 */
#include "tools/making/card_media.h"

#include <algorithm>
#include <string_view>

#include "document/component_stream.h"
#include "document/pic_holder.h"
#include "document/zip_handler.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_reader.h"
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
  // Folders are cut off before the dot is looked for, so "a.b/tune" has no extension and not
  // ".b/tune".
  const size_t nameStart = path.find_last_of(kFolderSeparators) + 1;  // npos + 1 is 0
  const std::string_view name = std::string_view(path).substr(nameStart);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return {};
  std::string extension(name.substr(dot));
  // std::tolower is undefined for negative values other than EOF, so bytes above 0x7F have to
  // reach it as unsigned char.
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
  // A RIFF file holds its tag in bytes 0 to 3, a length in 4 to 7 and its form type in 8 to 11.
  // The size test must come first, because compare throws when its start lies past the end.
  if (file.size() >= 12 && file.compare(0, 4, "RIFF") == 0 && file.compare(8, 4, "ACON") == 0) return true;
  constexpr char kCursorType = 2;
  // Three little-endian words: a reserved 0, the type, and the image count, which must not be 0.
  // An .ico has type 1 here and is refused.
  return file.size() >= 6 && file[0] == 0 && file[1] == 0 && file[2] == kCursorType && file[3] == 0 &&
         (file[4] != 0 || file[5] != 0);
}

bool PictureSizeAllowed(const document::Bytes& file, std::string& error) {
  int64_t width = 0, height = 0;
  if (tools::IsJpeg(file)) {
    const std::optional<std::pair<int, int>> size = tools::JpegFrameSize(file);
    // A JPEG whose frame size cannot be found passes with error untouched.
    if (!size) return true;
    width = size->first;
    height = size->second;
  } else if (!gfx::ReadBmpSize(reinterpret_cast<const uint8_t*>(file.data()), file.size(), width, height)) {
    return true;
  }
  if (gfx::ImageSizeAllowed(width, height)) return true;
  // Rounds to the nearest million: 12,600,000 pixels read as 13 megapixels.
  const auto megapixels = [](int64_t pixels) { return std::to_string((pixels + 500'000) / 1'000'000); };
  // The text starts at its verb, so it needs the file's name put before it.
  error = "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels (" + megapixels(width * height) +
          " megapixels); a card picture may hold at most " + megapixels(gfx::kMaxImagePixels) + " megapixels, " + std::to_string(gfx::kMaxImageSide) + " on a side";
  return false;
}

bool PicturePayload(const document::Bytes& file, document::Bytes& payload, std::string& error,
                    PackedMedia* packed) {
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
  // The holder gets a pointer to the picture, so the picture is declared first and destroyed last.
  document::TPic holder(&picture);
  document::MemoryStream stream;
  // On failure payload keeps what it held, as it is assigned only after the stream is complete.
  if (!document::WriteComponentStream(stream, holder, error)) return false;
  payload = packed ? packed->Pack(stream.Data()) : document::PackPayload(stream.Data());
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
