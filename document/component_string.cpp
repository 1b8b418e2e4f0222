/*
 * Publishes the text X alongside Component's own properties, in a list built once on first use.
 */
#include "document/component_string.h"

namespace document {

const PropertyList& TComponentString::Properties() const {
  static const PropertyList list(
      Component::Properties(),
      {
          TextProperty<TComponentString>("X", &TComponentString::X, &TComponentString::SetX),
      });
  return list;
}

}  // namespace document
