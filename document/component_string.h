// TComponentString: a component holding one text, X. It opens every card block as the
// identity record.
#pragma once

#include "document/card_signature.h"
#include "document/component.h"

namespace document {

class TComponentString : public Component {
 public:
  const Bytes& X() const { return x_; }
  void SetX(Bytes x) { x_ = std::move(x); }

  const char* ClassName() const override { return IdentityClassName().c_str(); }
  const PropertyList& Properties() const override;

 private:
  Bytes x_;
};

}  // namespace document
