// TPic: wraps a picture for streaming as the object-valued property pPic. The picture belongs
// to someone else; the holder only points at it.
#pragma once

#include "document/component.h"
#include "document/picture.h"

namespace document {

class TPic : public Component {
 public:
  explicit TPic(Picture* picture = nullptr) : picture_(picture) {}

  Picture* Pic() const { return picture_; }
  void SetPic(Picture* picture) { picture_ = picture; }

  const char* ClassName() const override { return "TPic"; }
  const PropertyList& Properties() const override;

 private:
  Picture* picture_;
};

}  // namespace document
