/*
 * Looks a payload up by its unpacked bytes, first among those this making has used, then among
 * those kept from the last, and packs only when both miss.
 */
#include "tools/making/packed_media.h"

#include "document/zip_handler.h"

namespace making {

const document::Bytes& PackedMedia::Pack(std::string_view bytes) {
  if (auto used = used_.find(bytes); used != used_.end()) return used->second;
  // Moving the map node across hands the packed bytes over without copying them.
  if (auto kept = kept_.find(bytes); kept != kept_.end()) return used_.insert(kept_.extract(kept)).position->second;
  return used_.emplace(std::string(bytes), document::PackPayload(bytes)).first->second;
}

void PackedMedia::EndMaking() {
  kept_ = std::move(used_);
  used_.clear();
}

}  // namespace making
