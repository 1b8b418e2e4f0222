#include "document/card_picture.h"

#include <cstdint>

#include "gfx/bmp_reader.h"
#include "gfx/bmp_writer.h"
#include "gfx/jpeg_decoder.h"

namespace document {

void CardPicture::SetBlank(int width, int height) {
  gfx::Bitmap blank(width, height, 0xFFFFFF);
  blank.Format().bitsPerPixel = 24;
  Bytes file;
  std::string error;
  if (!gfx::WriteBmp(blank, file, error)) return;
  image_ = std::move(blank);
  file_ = std::move(file);
  origin_ = Origin::Blank;
}

void CardPicture::CopyFrom(const CardPicture& other) {
  origin_ = other.origin_;
  image_ = other.image_;
  file_ = other.file_;
}

bool CardPicture::LoadJpeg(Bytes jpeg) {
  gfx::Bitmap decoded;
  std::string error;
  if (!gfx::DecodeJpeg(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), decoded,
                       error)) {
    return false;
  }
  image_ = std::move(decoded);
  file_ = std::move(jpeg);
  origin_ = Origin::Jpeg;
  return true;
}

bool CardPicture::LoadBitmap(Bytes bmp) {
  gfx::Bitmap decoded;
  std::string error;
  if (!gfx::ReadBmp(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), decoded, error)) {
    return false;
  }
  image_ = std::move(decoded);
  file_ = std::move(bmp);
  origin_ = Origin::Bitmap;
  return true;
}

std::string CardPicture::ImageClassName() const {
  switch (origin_) {
    case Origin::None:
      return {};
    case Origin::Jpeg:
      return std::string(kJpegClass);
    case Origin::Blank:
    case Origin::Bitmap:
      break;
  }
  return std::string(kBitmapClass);
}

bool CardPicture::LoadImage(std::string_view imageClass, Bytes file) {
  if (imageClass == kBitmapClass) return LoadBitmap(std::move(file));
  if (imageClass == kJpegClass && streamClasses_ == StreamClasses::BitmapAndJpeg) {
    return LoadJpeg(std::move(file));
  }
  // Other image classes are not this picture's to show; the picture stays as it was.
  return true;
}

}  // namespace document
