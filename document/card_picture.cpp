/*
 * Keeps a picture's image, its origin and the file it was made from in step, and puts off decoding
 * a JPEG that comes from a picture stream. LoadImage only parks such a file in waitingJpeg_;
 * looking at the picture, or changing it, first settles that file through DecodeWaitingJpeg. The
 * loaders decode into a local bitmap and take over image, file and origin together, so a file that
 * does not decode changes none of the three.
 */
#include "document/card_picture.h"

#include <cstdint>
#include <exception>
#include <utility>

#include "gfx/bmp_reader.h"
#include "gfx/bmp_writer.h"
#include "gfx/jpeg_decoder.h"

namespace document {

CardPicture::Origin CardPicture::GetOrigin() const {
  DecodeWaitingJpeg();
  return origin_;
}

const gfx::Bitmap& CardPicture::Image() const {
  DecodeWaitingJpeg();
  return image_;
}

const Bytes& CardPicture::File() const {
  DecodeWaitingJpeg();
  return file_;
}

void CardPicture::DecodeWaitingJpeg() const {
  if (!waitingJpeg_) return;
  Bytes jpeg = std::move(*waitingJpeg_);
  // Emptied before decoding, so that a file that fails is not tried again at the next look. The
  // move alone would not do it: a moved-from optional still counts as holding a value.
  waitingJpeg_.reset();
  try {
    DecodeJpeg(std::move(jpeg));
  } catch (const std::exception&) {
    // The picture stays as it was, as when a stream's picture fails to load.
  }
}

void CardPicture::SetBlank(int width, int height) {
  DecodeWaitingJpeg();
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
  DecodeWaitingJpeg();
  // Waiting files are settled on both sides: the other's belongs in what is copied, and one left
  // here would later decode over the copy.
  other.DecodeWaitingJpeg();
  origin_ = other.origin_;
  image_ = other.image_;
  file_ = other.file_;
}

bool CardPicture::LoadJpeg(Bytes jpeg) {
  DecodeWaitingJpeg();
  return DecodeJpeg(std::move(jpeg));
}

bool CardPicture::DecodeJpeg(Bytes jpeg) const {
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
  DecodeWaitingJpeg();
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
  switch (GetOrigin()) {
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
    // An earlier waiting file is decoded before the new one takes its slot; should the new one
    // fail later, the picture falls back to the earlier one.
    DecodeWaitingJpeg();
    waitingJpeg_ = std::move(file);
    return true;
  }
  // Other image classes are not this picture's to show; the picture stays as it was.
  return true;
}

}  // namespace document
