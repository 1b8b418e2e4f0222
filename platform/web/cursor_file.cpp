/*
 * Finds the picture and hot spot of a cursor, whether the file is a plain cursor or an animated
 * one. For an animated file the RIFF chunks are walked to the first frame, whose bytes are then
 * read as a cursor file of their own. Malformed sizes or a missing cursor give no image.
 */
#include "platform/web/cursor_file.h"

#include <cstring>

#include "base/byte_order.h"
#include "gfx/icon_directory.h"

namespace platform::web {
namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) { return base::Le32(bytes.data() + at); }

bool IsTag(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
  return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// A cursor directory with at least one entry; the first entry's hot spot.
std::optional<CursorImage> FromCursorFile(std::vector<uint8_t> bytes) {
  const std::optional<gfx::IconDirectory> directory =
      gfx::ReadIconDirectory(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!directory || directory->type != gfx::IconFileType::kCursor || directory->entries.empty()) {
    return std::nullopt;
  }
  CursorImage image;
  // In a cursor's directory entry these two fields hold the hot spot, not planes and bit depth.
  image.hotX = directory->entries[0].fields.planes;
  image.hotY = directory->entries[0].fields.bitCount;
  image.bytes = std::move(bytes);
  return image;
}

// The first "icon" chunk of the "fram" list of a RIFF ACON file.
std::optional<CursorImage> FromAnimatedCursor(const std::vector<uint8_t>& bytes) {
  // Skips "RIFF", the size and "ACON", four bytes each.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = Read32(bytes, at + 4);
    // Compared by subtraction, which the loop condition keeps from going below zero.
    if (size > bytes.size() - at - 8) return std::nullopt;
    if (IsTag(bytes, at, "LIST") && IsTag(bytes, at + 8, "fram")) {
      size_t inner = at + 12;
      const size_t end = at + 8 + size;
      while (inner + 8 <= end) {
        const uint32_t chunk = Read32(bytes, inner + 4);
        if (chunk > end - inner - 8) return std::nullopt;
        if (IsTag(bytes, inner, "icon")) {
          return FromCursorFile(std::vector<uint8_t>(bytes.begin() + inner + 8, bytes.begin() + inner + 8 + chunk));
        }
        // Chunks are padded to even length: 5 bytes of data move on by 14.
        inner += 8 + chunk + (chunk & 1);
      }
      return std::nullopt;
    }
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<CursorImage> CursorImageOf(const std::vector<uint8_t>& file) {
  if (IsTag(file, 0, "RIFF") && IsTag(file, 8, "ACON")) return FromAnimatedCursor(file);
  return FromCursorFile(file);
}

}  // namespace platform::web
