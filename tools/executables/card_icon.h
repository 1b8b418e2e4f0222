// A card's own icon in the player part of the card file. The player's resources stay where
// they are; a section added at the image's end holds the icon's images and a new resource tree
// whose first icon group is the card's, which is the icon the desktop shows. Copies of the card
// carry the whole player part, so they keep the icon.
#pragma once

#include <string>
#include <vector>

#include "tools/icon_file.h"

namespace tools {

// Puts the images into the player image as its first icon group, in place of a card icon put
// in before. False with why set, and the image as it was, when the image is not a Windows
// program, its resources are damaged or its headers have no room.
bool PutCardIcon(std::string& player, const std::vector<IconFileImage>& images, std::string& why);

// Takes out a card icon put in before, giving back the player's own; whether there was one.
bool RemoveCardIcon(std::string& player);

// The images of the first icon group, the one the desktop shows, and whether it is a card's
// own icon. False with why set when there is none or it cannot be read.
bool FirstIconGroup(const std::string& player, std::vector<IconFileImage>& images, bool& cardIcon,
                    std::string& why);

}  // namespace tools
