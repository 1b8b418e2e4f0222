// TLI: one entry of a language file, a component stream of its own inside the table's pI.
#pragma once

#include "document/byte_stream.h"
#include "document/component.h"

namespace i18n {

class TLI : public document::Component {
 public:
  const char* ClassName() const override { return "TLI"; }
  const document::PropertyList& Properties() const override;

  // The source text scrambled with key A, the translation with key B.
  document::Bytes X, Y;
};

}  // namespace i18n
