/*
 * Builds one property list on the first call and shares it between instances: the component's own
 * properties extended with X and Y.
 */
#include "i18n/language_item.h"

namespace i18n {

const document::PropertyList& TLI::Properties() const {
  using namespace document;
  static const PropertyList list(Component::Properties(), {
      TextProperty<TLI>("X", &TLI::X, [](TLI& item, Bytes value) { item.X = std::move(value); }),
      TextProperty<TLI>("Y", &TLI::Y, [](TLI& item, Bytes value) { item.Y = std::move(value); }),
  });
  return list;
}

}  // namespace i18n
