// A picture as the component streams carry it: an object whose one property "Data" holds
// the short-string class name of its image, a 4-byte length N and N bytes of the image's file
// ("TBitmap": a Windows BMP file, "TJPEGImage": a JPEG file). A picture without an image
// writes no "Data". Owners derive from Picture to decode the file into their own image.
#pragma once

#include <string>
#include <string_view>

#include "document/component.h"

namespace document {

class Picture : public Persistent {
 public:
  // The class name of the held image; empty when the picture holds none.
  virtual std::string ImageClassName() const = 0;
  // The held image's file bytes.
  virtual Bytes ImageFile() const = 0;
  // Takes an image of the given class from its file. False when the file is not a valid
  // image of that class; what happens to a class the picture does not handle is its choice.
  virtual bool LoadImage(std::string_view imageClass, Bytes file) = 0;

  const char* ClassName() const override { return "TPicture"; }
  const PropertyList& Properties() const override;
};

// A picture that keeps the image class and file bytes as they are, undecoded.
class RawPicture : public Picture {
 public:
  std::string ImageClassName() const override { return imageClass_; }
  Bytes ImageFile() const override { return file_; }
  bool LoadImage(std::string_view imageClass, Bytes file) override {
    imageClass_ = imageClass;
    file_ = std::move(file);
    return true;
  }

 private:
  std::string imageClass_;
  Bytes file_;
};

}  // namespace document
