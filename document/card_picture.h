// A picture of the card: a bitmap or a decoded JPEG image, together with the file it was made
// from, which is what a copy of the card writes back. Used for the card picture and for the
// about screen's picture.
#pragma once

#include <optional>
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

  Origin GetOrigin() const;
  const gfx::Bitmap& Image() const;
  bool Empty() const { return Image().Empty(); }

  // A white picture of 24 bits per pixel.
  void SetBlank(int width, int height);
  // Takes image and file of another picture.
  void CopyFrom(const CardPicture& other);
  // Decodes a JPEG file; on failure the picture is unchanged.
  bool LoadJpeg(Bytes jpeg);
  // Decodes a BMP file; on failure the picture is unchanged.
  bool LoadBitmap(Bytes bmp);

  std::string ImageClassName() const override;
  Bytes ImageFile() const override { return File(); }
  // The file the image was made from, without a copy.
  const Bytes& File() const;
  // A JPEG image from a picture stream is taken as valid and decoded when the picture is first
  // looked at or changed: the about picture is seen only when the about screen opens, and
  // decoding it would hold up the card's start. A file that then does not decode leaves the
  // picture as it was, as when it was decoded at once.
  bool LoadImage(std::string_view imageClass, Bytes file) override;

 private:
  void DecodeWaitingJpeg() const;
  bool DecodeJpeg(Bytes jpeg) const;

  StreamClasses streamClasses_;
  // What the picture shows, and the JPEG file waiting to change it: looking at the picture
  // decodes the file, so that a const picture still shows what it was given.
  mutable Origin origin_ = Origin::None;
  mutable gfx::Bitmap image_;
  mutable Bytes file_;
  mutable std::optional<Bytes> waitingJpeg_;
};

}  // namespace document
