// The resource tree of a Windows program file (type, name, language, data), read into a flat
// list and written back as a new tree.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/pe_image.h"

namespace tools {

inline constexpr uint16_t kIconResource = 3;        // RT_ICON
inline constexpr uint16_t kIconGroupResource = 14;  // RT_GROUP_ICON

// A resource type, name or language: a number or a name. Named ones come first in a tree.
struct ResourceKey {
  bool named = false;
  uint16_t id = 0;
  std::u16string name;

  auto operator<=>(const ResourceKey& other) const {
    if (named != other.named) return named ? std::strong_ordering::less : std::strong_ordering::greater;
    return named ? name <=> other.name : id <=> other.id;
  }
  bool operator==(const ResourceKey&) const = default;
};

struct ResourceLeaf {
  ResourceKey type, name, language;
  uint32_t rva = 0;  // where the data is in the image
  uint32_t size = 0;
  uint32_t codePage = 0;
  std::optional<std::string> newData;  // data the written tree brings along instead
};

// The leaves of the image's resource tree in the tree's order; none when it has no tree.
// False with why set when the tree does not lie within the image.
bool ReadResources(const std::string& image, const document::PeImage& pe, std::vector<ResourceLeaf>& leaves,
                   std::string& why);

// The bytes of a leaf's data in the image; false when they do not lie within it.
bool ResourceData(const std::string& image, const document::PeImage& pe, const ResourceLeaf& leaf, std::string& data);

// A tree of the leaves, sorted, to be placed at rva: directory tables, data entries, names,
// then the new data of the leaves that bring it.
std::string WriteResources(std::vector<ResourceLeaf> leaves, uint32_t rva);

}  // namespace tools
