// Reading an .ico file that a card brings as its own icon. The file comes from whoever makes
// the card: every field is checked against the bytes that are there before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// One image of an icon: its directory fields and its bytes (a PNG file, or a bitmap header,
// colours and mask), which are what a program's icon resource holds too.
struct IconFileImage {
  uint8_t width = 0;  // 0 stands for 256, as in the file
  uint8_t height = 0;
  uint8_t colorCount = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  std::string data;
};

// The fields that an .ico directory entry and an icon group resource entry share, from the
// entry at `at`; the caller has checked that its 8 bytes are there. The image's bytes stay empty.
IconFileImage IconEntryFields(const std::string& bytes, size_t at);

inline constexpr size_t kMaxIconFileSize = 1 << 20;
inline constexpr size_t kMaxIconImages = 32;

// The images of an .ico file; false with why set ("it holds no images", ...) when the bytes
// are not an icon file that Windows can show.
bool ReadIconFile(const std::string& file, std::vector<IconFileImage>& images, std::string& why);

// The .ico file of the images, in their order, each right after the directory and the one
// before it.
std::string WriteIconFile(const std::vector<IconFileImage>& images);

}  // namespace tools
