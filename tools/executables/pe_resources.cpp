/*
 * Reads the resource tree of a program image into a flat list of leaves, and lays such a list out
 * as the bytes of a new tree. Reading walks three levels of tables by recursion, checking each
 * offset against the bytes left, while a single path object carries the current keys down to the
 * leaves. Writing sorts and groups the leaves first, so that the place of every table is known
 * before its parent points at it. Leaves without new data keep their old rva, so a written tree is
 * good only in an image that still has that data in place.
 */
#include "tools/executables/pe_resources.h"

#include <algorithm>
#include <tuple>

#include "base/byte_order.h"

namespace tools {
namespace {

constexpr size_t kTableHeaderSize = 16;
constexpr size_t kEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
// In an entry's first field this bit marks the offset of a name instead of a number, in the second
// a further table instead of a data entry. The other 31 bits are then an offset from the tree's
// start.
constexpr uint32_t kHighBit = 0x80000000;
constexpr int kLevels = 3;  // type, name, language
// More than any program holds; it bounds the work a damaged tree can cause.
constexpr size_t kMaxEntries = 65536;
// Counted from the tree's start, so new data is aligned in the image only when the tree's own rva
// is.
constexpr size_t kDataAlignment = 8;

// Works on references to the caller's image and list, so it must not outlive them. Leaves found
// before a failure stay in the list.
class TreeReader {
 public:
  TreeReader(const std::string& image, size_t start, size_t size, std::vector<ResourceLeaf>& leaves)
      : image_(image), start_(start), size_(size), leaves_(leaves) {}

  // Each level overwrites only its own key in path, so a leaf copied at the bottom carries the
  // type and name of the tables above it. The depth is bounded by the level, so a table that
  // points back at itself cannot recurse without end.
  bool ReadTable(size_t offset, int level, ResourceLeaf& path) {
    // The comparison comes first because the unsigned subtraction would wrap around for an offset
    // past the end.
    if (offset > size_ || size_ - offset < kTableHeaderSize) return false;
    const size_t count = base::ReadLe16(image_, start_ + offset + 12) + base::ReadLe16(image_, start_ + offset + 14);
    // Dividing the room left avoids a product that could overflow: with 40 bytes from offset on,
    // (40 - 16) / 8 allows 3 entries.
    if ((size_ - offset - kTableHeaderSize) / kEntrySize < count) return false;
    for (size_t i = 0; i < count; ++i) {
      // Counted over the whole tree and not per table, since damaged entries can share one
      // subtable and multiply the visits.
      if (++entries_ > kMaxEntries) return false;
      const size_t entry = start_ + offset + kTableHeaderSize + i * kEntrySize;
      const uint32_t name = base::ReadLe32(image_, entry), target = base::ReadLe32(image_, entry + 4);
      ResourceKey& key = level == 0 ? path.type : level == 1 ? path.name : path.language;
      if (!ReadKey(name, key)) return false;
      const bool isTable = (target & kHighBit) != 0;
      // Levels 0 and 1 must lead to tables and level 2 to data; anything else is refused as
      // damage.
      if (isTable != (level + 1 < kLevels)) return false;
      if (isTable ? !ReadTable(target & ~kHighBit, level + 1, path) : !ReadLeaf(target, path)) return false;
    }
    return true;
  }

 private:
  bool ReadKey(uint32_t field, ResourceKey& key) {
    // The entry before may have left a name or number here, and key comparison looks at every
    // field.
    key = {};
    if ((field & kHighBit) == 0) {
      key.id = static_cast<uint16_t>(field);
      return true;
    }
    const size_t offset = field & ~kHighBit;
    if (offset > size_ || size_ - offset < 2) return false;
    const size_t length = base::ReadLe16(image_, start_ + offset);
    // The length counts UTF-16 units of two bytes, not bytes, and follows from the two-byte field
    // just read.
    if ((size_ - offset - 2) / 2 < length) return false;
    key.named = true;
    for (size_t i = 0; i < length; ++i) {
      key.name.push_back(static_cast<char16_t>(base::ReadLe16(image_, start_ + offset + 2 + 2 * i)));
    }
    return true;
  }

  // Only the data entry itself is checked here. The rva and size are taken as stored, and
  // ResourceData tests them when the bytes are wanted.
  bool ReadLeaf(size_t offset, ResourceLeaf& path) {
    if (offset > size_ || size_ - offset < kDataEntrySize) return false;
    path.rva = base::ReadLe32(image_, start_ + offset);
    path.size = base::ReadLe32(image_, start_ + offset + 4);
    path.codePage = base::ReadLe32(image_, start_ + offset + 8);
    leaves_.push_back(path);
    return true;
  }

  const std::string& image_;
  size_t start_, size_;  // the tree's bytes: from its start to its section's end
  std::vector<ResourceLeaf>& leaves_;
  size_t entries_ = 0;
};

// Adds just enough to reach the next multiple: 13 to 8 gives 20 / 8 * 8 = 16, and 16 stays 16.
size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// The leaves grouped as the tree holds them: types, then names within a type, then languages.
using LeafIndices = std::vector<size_t>;
using NameGroups = std::vector<std::pair<ResourceKey, LeafIndices>>;
using TypeGroups = std::vector<std::pair<ResourceKey, NameGroups>>;

// Compares each leaf with the last group only, so the leaves must be sorted, or a type would get
// two entries. The groups hold indices, so the list must not be reordered afterwards.
TypeGroups GroupLeaves(const std::vector<ResourceLeaf>& leaves) {
  TypeGroups types;
  for (size_t i = 0; i < leaves.size(); ++i) {
    if (types.empty() || types.back().first != leaves[i].type) types.push_back({leaves[i].type, {}});
    NameGroups& names = types.back().second;
    if (names.empty() || names.back().first != leaves[i].name) names.push_back({leaves[i].name, {}});
    names.back().second.push_back(i);
  }
  return types;
}

// Tables and data entries have sizes known beforehand, so offsets into them are final from the
// start. Names gather while tables are written, so Finish must come after the last Table call.
class TreeWriter {
 public:
  TreeWriter(size_t tablesSize, size_t leafCount)
      : tables_(tablesSize, '\0'), dataEntriesAt_(tablesSize), namesAt_(tablesSize + kDataEntrySize * leafCount) {}

  // A table header at offset with the entries' keys; the entries' targets follow by SetTarget.
  template <class Keys>
  void Table(size_t offset, const Keys& keys) {
    size_t named = 0;
    for (const ResourceKey* key : keys) named += key->named;
    base::WriteLe16(tables_, offset + 12, static_cast<uint16_t>(named));
    base::WriteLe16(tables_, offset + 14, static_cast<uint16_t>(keys.size() - named));
    for (size_t i = 0; i < keys.size(); ++i) {
      base::WriteLe32(tables_, offset + kTableHeaderSize + i * kEntrySize, KeyField(*keys[i]));
    }
  }
  // The caller sets the high bit when the target is a table; the target is stored as given.
  void SetTarget(size_t table, size_t index, uint32_t target) {
    base::WriteLe32(tables_, table + kTableHeaderSize + index * kEntrySize + 4, target);
  }

  size_t DataEntryOffset(size_t leaf) const { return dataEntriesAt_ + leaf * kDataEntrySize; }

  // The whole tree, the leaves' data entries pointing at their data (new data placed last).
  std::string Finish(std::vector<ResourceLeaf>& leaves, uint32_t rva) {
    std::string out = tables_;
    for (size_t i = 0; i < leaves.size(); ++i) out.append(kDataEntrySize, '\0');
    out += names_;
    for (ResourceLeaf& leaf : leaves) {
      // A leaf without new data keeps the rva and size it was read with, which leaves the existing
      // data where it is.
      if (!leaf.newData) continue;
      out.resize(AlignUp(out.size(), kDataAlignment), '\0');
      // Data entries hold addresses in the image, unlike the tree's other offsets, so the tree's
      // own rva is added.
      leaf.rva = rva + static_cast<uint32_t>(out.size());
      leaf.size = static_cast<uint32_t>(leaf.newData->size());
      out += *leaf.newData;
    }
    for (size_t i = 0; i < leaves.size(); ++i) {
      base::WriteLe32(out, DataEntryOffset(i), leaves[i].rva);
      base::WriteLe32(out, DataEntryOffset(i) + 4, leaves[i].size);
      base::WriteLe32(out, DataEntryOffset(i) + 8, leaves[i].codePage);
    }
    return out;
  }

 private:
  // Appends the name as a side effect, so it must run once per entry. A name used in two tables is
  // stored twice.
  uint32_t KeyField(const ResourceKey& key) {
    if (!key.named) return key.id;
    const uint32_t offset = static_cast<uint32_t>(namesAt_ + names_.size());
    base::AppendLe16(names_, static_cast<uint16_t>(key.name.size()));
    for (char16_t unit : key.name) base::AppendLe16(names_, unit);
    return kHighBit | offset;
  }

  std::string tables_;
  std::string names_;
  size_t dataEntriesAt_;
  size_t namesAt_;
};

size_t TableSize(size_t entries) { return kTableHeaderSize + kEntrySize * entries; }

}  // namespace

// An image without a resource directory, or with an all-zero entry for it, succeeds with an empty
// list.
bool ReadResources(const std::string& image, const document::PeImage& pe, std::vector<ResourceLeaf>& leaves,
                   std::string& why) {
  leaves.clear();
  if (!pe.HasDirectory(document::PeImage::kResourceDirectory)) return true;
  const size_t entry = pe.DirectoryEntry(document::PeImage::kResourceDirectory);
  const uint32_t rva = base::ReadLe32(image, entry);
  if (rva == 0 && base::ReadLe32(image, entry + 4) == 0) return true;
  size_t start = 0;
  ResourceLeaf path;
  if (!pe.FileOffsetOf(rva, 0, start) ||
      !TreeReader(image, start, pe.BytesAfter(rva), leaves).ReadTable(0, 0, path)) {
    why = "its resources are damaged";
    return false;
  }
  return true;
}

bool ResourceData(const std::string& image, const document::PeImage& pe, const ResourceLeaf& leaf, std::string& data) {
  size_t offset = 0;
  if (!pe.FileOffsetOf(leaf.rva, leaf.size, offset)) return false;
  data = image.substr(offset, leaf.size);
  return true;
}

// Takes its own copy of the leaves, as it sorts them and Finish fills in the rva and size of new
// data.
std::string WriteResources(std::vector<ResourceLeaf> leaves, uint32_t rva) {
  std::stable_sort(leaves.begin(), leaves.end(), [](const ResourceLeaf& a, const ResourceLeaf& b) {
    return std::tie(a.type, a.name, a.language) < std::tie(b.type, b.name, b.language);
  });
  const TypeGroups types = GroupLeaves(leaves);
  // Tables breadth first: the root, every type's table, every name's table.
  size_t nameCount = 0;
  for (const auto& [type, names] : types) nameCount += names.size();
  // One header per table and one entry per child. One type with two names of one language each
  // takes 24 + 16 * 3 + 8 * 4 = 104 bytes.
  const size_t tablesSize = TableSize(types.size()) + kTableHeaderSize * (types.size() + nameCount) +
                            kEntrySize * (nameCount + leaves.size());
  TreeWriter writer(tablesSize, leaves.size());
  std::vector<const ResourceKey*> keys;
  for (const auto& [type, names] : types) keys.push_back(&type);
  writer.Table(0, keys);
  size_t typeTable = TableSize(types.size());
  // Name tables start after the last type table, so two positions advance side by side. They must
  // grow by the same sizes that tablesSize counted, or tables would overlap.
  size_t nameTable = typeTable;
  for (const auto& [type, names] : types) nameTable += TableSize(names.size());
  for (size_t t = 0; t < types.size(); ++t) {
    const NameGroups& names = types[t].second;
    writer.SetTarget(0, t, kHighBit | static_cast<uint32_t>(typeTable));
    keys.clear();
    for (const auto& [name, languages] : names) keys.push_back(&name);
    writer.Table(typeTable, keys);
    for (size_t n = 0; n < names.size(); ++n) {
      const LeafIndices& languages = names[n].second;
      writer.SetTarget(typeTable, n, kHighBit | static_cast<uint32_t>(nameTable));
      keys.clear();
      for (size_t leaf : languages) keys.push_back(&leaves[leaf].language);
      writer.Table(nameTable, keys);
      for (size_t l = 0; l < languages.size(); ++l) {
        // No high bit here, which marks the target as a data entry. It is found by the leaf's
        // index in the sorted list, not by its place in this table.
        writer.SetTarget(nameTable, l, static_cast<uint32_t>(writer.DataEntryOffset(languages[l])));
      }
      nameTable += TableSize(languages.size());
    }
    typeTable += TableSize(names.size());
  }
  return writer.Finish(leaves, rva);
}

}  // namespace tools
