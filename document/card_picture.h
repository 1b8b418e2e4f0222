// A picture of the card: a bitmap or a decoded JPEG image, together with the file it was made
// from, which is what a copy of the card writes back. Used for the card picture and for the
// about screen's picture.
#pragma once

#include <string>
#include <string_view>

#include "document/picture.h"
#include "gfx/bitmap.h"

namespace document {

inline constexpr std::string_view kBitmapClass = "TBitmap";
inline constexpr std::string_view kJpegClass = "TJPEGImage";

class CardPicture : public Picture {
 public:
  enum class Origin {
    None,    // no image at all
    Blank,   // the plain picture of a blank card
    Bitmap,  // loaded from a BMP file
    Jpeg,    // decoded from a JPEG file
  };

  // Which image classes a picture stream may load. The card picture takes JPEG images only
  // through its payload's JFIF search; a picture stream naming the JPEG class leaves it as it
  // is, as every player of these cards does.
  enum class StreamClasses { BitmapOnly, BitmapAndJpeg };

  explicit CardPicture(StreamClasses streamClasses) : streamClasses_(streamClasses) {}

  Origin GetOrigin() const { return origin_; }
  const gfx::Bitmap& Image() const { return image_; }
  bool Empty() const { return image_.Empty(); }

  // A white picture of 24 bits per pixel.
  void SetBlank(int width, int height);
  // Takes image and file of another picture.
  void CopyFrom(const CardPicture& other);
  // Decodes a JPEG file; on failure the picture is unchanged.
  bool LoadJpeg(Bytes jpeg);
  // Decodes a BMP file; on failure the picture is unchanged.
  bool LoadBitmap(Bytes bmp);

  std::string ImageClassName() const override;
  Bytes ImageFile() const override { return file_; }
  // The file the image was made from, without a copy.
  const Bytes& File() const { return file_; }
  bool LoadImage(std::string_view imageClass, Bytes file) override;

 private:
  StreamClasses streamClasses_;
  Origin origin_ = Origin::None;
  gfx::Bitmap image_;
  Bytes file_;
};

}  // namespace document
