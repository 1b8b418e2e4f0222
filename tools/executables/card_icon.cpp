/*
 * Gives a Windows program a card's icon by adding one section at its end, and takes it out again.
 * PutCardIcon reads all resources, swaps the first icon group, writes the whole tree into the new
 * section and points the resource directory there; the program's own resource data stays where it
 * was. The old directory entry is kept in the last bytes of the section's contents, from which
 * RemoveCardIcon restores it. The section is recognised by its name and by being the last one.
 */
#include "tools/executables/card_icon.h"

#include <algorithm>

#include "base/byte_order.h"
#include "document/pe_image.h"
#include "tools/executables/pe_resources.h"

namespace tools {
namespace {

// Exactly eight characters, which fill the name field of a section header with no closing zero.
constexpr char kSectionName[] = ".cardico";
constexpr uint32_t kSectionCharacteristics = 0x40000040;  // initialised data, read only
constexpr size_t kGroupHeaderSize = 6;
constexpr size_t kGroupEntrySize = 14;
constexpr size_t kTrailerSize = 8;  // the player's own resource directory entry, for RemoveCardIcon
constexpr uint32_t kMaxResourceId = 0xFFFF;

uint64_t AlignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// The icon group resource: the icon file's directory with resource numbers in place of offsets.
std::string GroupData(const std::vector<IconFileImage>& images, uint32_t firstId) {
  // The header takes 6 bytes and each entry 1 + 1 + 1 + 1 + 2 + 2 + 4 + 2 = 14, the sizes
  // FirstIconGroup counts with when it reads the group back.
  std::string group;
  base::AppendLe16(group, 0);
  base::AppendLe16(group, 1);
  base::AppendLe16(group, static_cast<uint16_t>(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    const IconFileImage& image = images[i];
    group += static_cast<char>(image.width);
    group += static_cast<char>(image.height);
    group += static_cast<char>(image.colorCount);
    group += '\0';
    base::AppendLe16(group, image.planes);
    base::AppendLe16(group, image.bitCount);
    base::AppendLe32(group, static_cast<uint32_t>(image.data.size()));
    base::AppendLe16(group, static_cast<uint16_t>(firstId + i));
  }
  return group;
}

ResourceKey Number(uint32_t id) { return {false, static_cast<uint16_t>(id), {}}; }

bool IsCardIconSection(const document::PeImage& pe) {
  // Only the last section counts, because removal cuts the file off where the section starts.
  return !pe.Sections().empty() && pe.Sections().back().name == kSectionName;
}

// The end of the image in memory once its sections are loaded.
uint64_t LoadedEnd(const std::vector<document::PeSection>& sections, size_t count) {
  // The larger of the two sizes counts, so an address after this end is clear of both. The sums
  // are made in 64 bits and cannot wrap; count lets RemoveCardIcon leave out the section it takes
  // away.
  uint64_t end = 0;
  for (size_t i = 0; i < count; ++i) {
    end = std::max<uint64_t>(end, uint64_t{sections[i].virtualAddress} +
                                      std::max(sections[i].virtualSize, sections[i].rawSize));
  }
  return end;
}

// A checksum of zero means none; any other must match the changed bytes.
void UpdateChecksum(std::string& image, const document::PeImage& pe) {
  // This must be the last change to the image, since the sum covers all its bytes. The offsets in
  // pe still hold, as the headers are changed in place and never moved.
  if (base::ReadLe32(image, pe.ChecksumField()) != 0) {
    base::WriteLe32(image, pe.ChecksumField(), document::PeChecksum(image, pe.ChecksumField()));
  }
}

void AddToField(std::string& image, size_t field, int64_t change) {
  base::WriteLe32(image, field, static_cast<uint32_t>(base::ReadLe32(image, field) + change));
}

// The card's group takes the first group's place, the one the desktop shows, in its language.
// The player's own icon images stay, as other groups may show them; the card's come after.
bool SwapFirstIconGroup(std::vector<ResourceLeaf>& leaves, const std::vector<IconFileImage>& images,
                        std::string& why) {
  // These stand when the player has no icon group at all: group 1, language 0.
  ResourceKey groupName = Number(1), language = Number(0);
  auto firstGroup = std::find_if(leaves.begin(), leaves.end(),
                                 [](const ResourceLeaf& leaf) { return leaf.type == Number(kIconGroupResource); });
  if (firstGroup != leaves.end()) {
    // Name and language are copied out first, because erasing makes firstGroup invalid. The group
    // goes in all its languages, or Windows could still pick the old icon in another one.
    groupName = firstGroup->name;
    language = firstGroup->language;
    std::erase_if(leaves, [&](const ResourceLeaf& leaf) {
      return leaf.type == Number(kIconGroupResource) && leaf.name == groupName;
    });
  }
  // New icons are numbered from one above the highest number in use: with icons 1 to 5 there,
  // three images become 6, 7 and 8.
  uint32_t firstId = 1;
  for (const ResourceLeaf& leaf : leaves) {
    if (leaf.type == Number(kIconResource) && !leaf.name.named) {
      firstId = std::max<uint32_t>(firstId, leaf.name.id + 1u);
    }
  }
  if (firstId + images.size() - 1 > kMaxResourceId) {
    why = "its icon numbers are used up";
    return false;
  }
  for (size_t i = 0; i < images.size(); ++i) {
    const ResourceKey id = Number(firstId + static_cast<uint32_t>(i));
    leaves.push_back({Number(kIconResource), id, language, 0, 0, 0, images[i].data});
  }
  leaves.push_back({Number(kIconGroupResource), groupName, language, 0, 0, 0, GroupData(images, firstId)});
  return true;
}

// Appends the contents as a new last section, loaded at address (the next free one, after
// every section's memory).
bool AppendSection(std::string& player, const document::PeImage& pe, uint64_t address, const std::string& contents,
                   std::string& why) {
  // The new header follows the last one and must fit into the headers, over bytes that are all
  // zero; anything else there may belong to another part of the program. When only zeros follow,
  // the search returns npos, which passes.
  const size_t header = pe.SectionHeader(pe.Sections().size());
  if (header + document::PeImage::kSectionHeaderSize > pe.HeadersEnd() ||
      player.find_first_not_of('\0', header) < header + document::PeImage::kSectionHeaderSize) {
    why = "its headers have no room for another section";
    return false;
  }
  // The new data goes after the file's end, which must be after every section's data.
  for (const document::PeSection& section : pe.Sections()) {
    if (section.fileBytes < section.rawSize) {
      why = "it is cut short";
      return false;
    }
  }
  // With a file alignment of 512, a player of 10000 bytes gets the section at 10240, and contents
  // of 1500 bytes take up 1536.
  const uint64_t rawOffset = AlignUp(player.size(), pe.FileAlignment());
  const uint64_t rawSize = AlignUp(contents.size(), pe.FileAlignment());
  if (address + contents.size() > UINT32_MAX || rawOffset + rawSize > UINT32_MAX) {
    why = "it would grow too large";
    return false;
  }
  player.resize(rawOffset, '\0');
  player += contents;
  player.resize(rawOffset + rawSize, '\0');
  player.replace(header, 8, std::string(kSectionName, 8));
  // The memory size is the exact length without padding: RemoveCardIcon finds the saved directory
  // entry by counting back from it.
  base::WriteLe32(player, header + 8, static_cast<uint32_t>(contents.size()));
  base::WriteLe32(player, header + 12, static_cast<uint32_t>(address));
  base::WriteLe32(player, header + 16, static_cast<uint32_t>(rawSize));
  base::WriteLe32(player, header + 20, static_cast<uint32_t>(rawOffset));
  base::WriteLe32(player, header + 36, kSectionCharacteristics);
  base::WriteLe16(player, pe.SectionCountField(), static_cast<uint16_t>(pe.Sections().size() + 1));
  base::WriteLe32(player, pe.ImageSizeField(),
                  static_cast<uint32_t>(AlignUp(address + contents.size(), pe.SectionAlignment())));
  // The padded size is added here, and RemoveCardIcon subtracts the same number, which it reads
  // from the section header.
  AddToField(player, pe.InitializedDataField(), static_cast<int64_t>(rawSize));
  return true;
}

}  // namespace

bool PutCardIcon(std::string& image, const std::vector<IconFileImage>& images, std::string& why) {
  // The work is done on a copy, so image stays as it was whenever this returns false.
  std::string player = image;
  // An earlier card icon goes first, so sections do not pile up and the directory entry saved
  // below is the player's own. A false result only means nothing was removed, and the copy is then
  // unchanged.
  RemoveCardIcon(player);
  document::PeImage pe;
  std::vector<ResourceLeaf> leaves;
  if (!pe.Parse(player, why) || !ReadResources(player, pe, leaves, why)) return false;
  if (!pe.HasDirectory(document::PeImage::kResourceDirectory)) {
    why = "it has no place for resources";
    return false;
  }
  if (!SwapFirstIconGroup(leaves, images, why)) return false;
  // The address must be settled before the tree is written, because resource entries hold the
  // addresses of their data in the loaded image.
  const uint64_t address = AlignUp(LoadedEnd(pe.Sections(), pe.Sections().size()), pe.SectionAlignment());
  const size_t directory = pe.DirectoryEntry(document::PeImage::kResourceDirectory);
  std::string contents = WriteResources(std::move(leaves), static_cast<uint32_t>(address));
  // The size is taken before the padding and the saved entry are added, so the directory covers
  // only the tree.
  const size_t treeSize = contents.size();
  contents.resize(AlignUp(contents.size(), 4), '\0');
  // The old entry has to be copied before the writes below replace it.
  contents += player.substr(directory, kTrailerSize);
  if (!AppendSection(player, pe, address, contents, why)) return false;
  base::WriteLe32(player, directory, static_cast<uint32_t>(address));
  base::WriteLe32(player, directory + 4, static_cast<uint32_t>(treeSize));
  UpdateChecksum(player, pe);
  image = std::move(player);
  return true;
}

bool RemoveCardIcon(std::string& player) {
  document::PeImage pe;
  std::string why;
  if (!pe.Parse(player, why) || !IsCardIconSection(pe) || !pe.HasDirectory(document::PeImage::kResourceDirectory)) {
    return false;
  }
  const size_t last = pe.Sections().size() - 1;
  const document::PeSection& section = pe.Sections()[last];
  // The saved entry must lie within the bytes the file really holds. Every check comes before the
  // first change, so false leaves player untouched.
  if (section.virtualSize < kTrailerSize || section.virtualSize > section.fileBytes) return false;
  const size_t directory = pe.DirectoryEntry(document::PeImage::kResourceDirectory);
  player.replace(directory, kTrailerSize, player, section.rawOffset + section.virtualSize - kTrailerSize, kTrailerSize);
  // Clearing the header gives back the empty room that AppendSection looks for when an icon is put
  // in again.
  player.replace(pe.SectionHeader(last), document::PeImage::kSectionHeaderSize, document::PeImage::kSectionHeaderSize,
                 '\0');
  base::WriteLe16(player, pe.SectionCountField(), static_cast<uint16_t>(last));
  // The end of the headers is the least the image can be, which matters when no other section is
  // left.
  base::WriteLe32(player, pe.ImageSizeField(),
                  static_cast<uint32_t>(AlignUp(std::max<uint64_t>(LoadedEnd(pe.Sections(), last), pe.HeadersEnd()),
                                                pe.SectionAlignment())));
  AddToField(player, pe.InitializedDataField(), -static_cast<int64_t>(section.rawSize));
  // Cutting at the section's start also drops whatever follows it in the file.
  player.resize(section.rawOffset);
  UpdateChecksum(player, pe);
  return true;
}

bool FirstIconGroup(const std::string& player, std::vector<IconFileImage>& images, bool& cardIcon,
                    std::string& why) {
  document::PeImage pe;
  std::vector<ResourceLeaf> leaves;
  if (!pe.Parse(player, why) || !ReadResources(player, pe, leaves, why)) return false;
  cardIcon = IsCardIconSection(pe);
  auto group = std::find_if(leaves.begin(), leaves.end(),
                            [](const ResourceLeaf& leaf) { return leaf.type == Number(kIconGroupResource); });
  std::string data;
  // Set ahead for the returns below that give no reason of their own, and cleared again on
  // success.
  why = "its icon group is damaged";
  if (group == leaves.end()) {
    why = "it has no icon";
    return false;
  }
  if (!ResourceData(player, pe, *group, data) || data.size() < kGroupHeaderSize) return false;
  const size_t count = base::ReadLe16(data, 4);
  // Dividing the bytes that are there tells how many whole entries fit: 34 bytes hold (34 - 6) /
  // 14 = 2. A larger count is refused before any entry is read.
  if ((data.size() - kGroupHeaderSize) / kGroupEntrySize < count) return false;
  images.clear();
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = kGroupHeaderSize + i * kGroupEntrySize;
    IconFileImage image = IconEntryFields(data, entry);
    // The icon's number stands 12 bytes into the entry, where GroupData puts it. An image that
    // cannot be found or read fails the whole group, and images may then be partly filled.
    const ResourceKey id = Number(base::ReadLe16(data, entry + 12));
    auto icon = std::find_if(leaves.begin(), leaves.end(), [&](const ResourceLeaf& leaf) {
      return leaf.type == Number(kIconResource) && leaf.name == id;
    });
    if (icon == leaves.end() || !ResourceData(player, pe, *icon, image.data)) return false;
    images.push_back(std::move(image));
  }
  why.clear();
  return true;
}

}  // namespace tools
