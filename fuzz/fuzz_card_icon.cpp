// The card's icon as make reads it and puts it in: any bytes as an .ico file or as the player
// give a clean failure, and an icon put in is the icon read back and taken out again.
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/executables/card_icon.h"
#include "tools/icon_file.h"

namespace {

// A 1x1 bitmap image: the header, one 32-bit pixel and one row of the mask.
tools::IconFileImage SmallImage() {
  tools::IconFileImage image;
  image.width = image.height = 1;
  image.planes = 1;
  image.bitCount = 32;
  image.data = std::string("\x28\0\0\0\1\0\0\0\2\0\0\0\1\0\x20\0", 16) + std::string(24 + 4 + 4, '\0');
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<tools::IconFileImage> images;
  std::string why;
  if (tools::ReadIconFile(bytes, images, why) && images.empty()) std::abort();
  bool cardsOwn = false;
  tools::FirstIconGroup(bytes, images, cardsOwn, why);

  std::string player = bytes;
  tools::RemoveCardIcon(player);
  player = bytes;
  const std::vector<tools::IconFileImage> icon = {SmallImage()};
  if (tools::PutCardIcon(player, icon, why)) {
    if (!tools::FirstIconGroup(player, images, cardsOwn, why) || !cardsOwn || images.size() != 1 ||
        images[0].data != icon[0].data || !tools::RemoveCardIcon(player)) {
      std::abort();
    }
  } else if (player != bytes) {
    std::abort();
  }
  return 0;
}
