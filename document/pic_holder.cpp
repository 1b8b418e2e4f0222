/*
 * Adds pPic to Component's own properties, in a list built once on the first call and shared by
 * all holders.
 */
#include "document/pic_holder.h"

namespace document {

const PropertyList& TPic::Properties() const {
  static const PropertyList list(Component::Properties(),
                                 {
                                     ObjectProperty<TPic>("pPic", &TPic::Pic),
                                 });
  return list;
}

}  // namespace document
