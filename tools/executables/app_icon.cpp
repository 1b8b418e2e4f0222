/*
 * Computes the icon picture from simple shapes and packs finished pictures into an icon file.
 * DrawAppIcon asks Sample for the colour at several points of each pixel and averages them; Sample
 * works in a unit square, so the same shapes serve every size. WriteIcoFile then picks an encoder
 * for each image by its size, and WriteIconFile joins the encoded entries. Both encoders read the
 * same top-down pixels and put them into the row and byte order their format asks for.
 */
#include "tools/executables/app_icon.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "base/byte_order.h"
#include "tools/icon_file.h"

namespace tools {
namespace {

// All four channels run from 0 to 255 and stay fractional, so nothing is rounded until the samples
// are averaged.
struct Colour {
  double r, g, b, a;
};

Colour Mix(Colour x, Colour y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Inside a rounded square of half-width h and corner radius r, centred at 0.5, 0.5.
bool InRoundedSquare(double x, double y, double h, double r) {
  // dx and dy tell how far the point lies outside the inner square of half-width h - r, and are 0
  // within it. With h 0.47 and r 0.1 that half-width is 0.37: the point (0.95, 0.5) gives 0.08 and
  // 0 and is inside, while (0.95, 0.95) gives 0.08 twice, 0.0128 against 0.01, and is cut off by
  // the corner.
  const double dx = std::max(std::abs(x - 0.5) - (h - r), 0.0);
  const double dy = std::max(std::abs(y - 0.5) - (h - r), 0.0);
  return dx * dx + dy * dy <= r * r;
}

// The icon at one point of the unit square.
Colour Sample(double x, double y) {
  constexpr Colour kClear{0, 0, 0, 0}, kFrame{250, 246, 236, 255}, kEdge{120, 96, 72, 255};
  constexpr Colour kSkyTop{27, 42, 107, 255}, kSkyLow{247, 163, 92, 255};
  constexpr Colour kSun{255, 226, 120, 255}, kHill{63, 122, 60, 255};
  // The squares are tested from the outside in, so each return colours just the ring between two
  // of them; another order would paint over the inner ones.
  if (!InRoundedSquare(x, y, 0.47, 0.1)) return kClear;
  if (!InRoundedSquare(x, y, 0.44, 0.08)) return kEdge;
  if (!InRoundedSquare(x, y, 0.36, 0.03)) return kFrame;
  const double hill = 0.70 + 0.06 * std::sin(x * 7.0);
  // The hill comes before the sun so that it hides the sun's lower part.
  if (y > hill) return kHill;
  if (std::hypot(x - 0.6, y - 0.62) < 0.13) return kSun;
  // The picture square reaches from 0.5 - 0.36 = 0.14 down to 0.86, so this runs from 0 at its top
  // to 1 at its bottom.
  return Mix(kSkyTop, kSkyLow, (y - 0.14) / 0.72);
}

std::string BitmapEntry(const IconImage& image) {
  const int size = image.size;
  std::string out;
  base::AppendLe32(out, 40);
  base::AppendLe32(out, static_cast<uint32_t>(size));
  base::AppendLe32(out, static_cast<uint32_t>(size * 2));  // colour rows and mask rows
  base::AppendLe16(out, 1);
  base::AppendLe16(out, 32);
  for (int i = 0; i < 6; ++i) base::AppendLe32(out, 0);
  // Bitmap rows are stored bottom-up, in the colours and in the mask alike.
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) base::AppendLe32(out, image.pixels[static_cast<size_t>(y * size + x)]);
  }
  // Mask rows are padded to whole 32-bit units: 24 pixels take 4 bytes, 48 take 8.
  const int maskRow = (size + 31) / 32 * 4;
  for (int y = size - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(maskRow), '\0');
    for (int x = 0; x < size; ++x) {
      // A set bit marks a fully clear pixel, the leftmost in the highest bit: x = 10 sets 0x20 in
      // byte 1.
      if ((image.pixels[static_cast<size_t>(y * size + x)] >> 24) == 0) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
    }
    out += row;
  }
  return out;
}

void PngChunk(std::string& out, const char* type, const std::string& data) {
  base::AppendBe32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, which counts the data alone.
  const std::string body = std::string(type, 4) + data;
  out += body;
  base::AppendBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                    static_cast<uInt>(body.size()))));
}

std::string PngEntry(const IconImage& image) {
  const int size = image.size;
  std::string raw;
  for (int y = 0; y < size; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < size; ++x) {
      const uint32_t p = image.pixels[static_cast<size_t>(y * size + x)];
      // PNG wants red, green, blue, alpha, while the pixel has its alpha in the top byte.
      for (int shift : {16, 8, 0, 24}) raw += static_cast<char>((p >> shift) & 0xFF);
    }
  }
  // compressBound gives the worst case, so the buffer is large enough; compress2 then sets
  // packedSize to the real length and the rest is cut off.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  packed.resize(packedSize);
  std::string header;
  base::AppendBe32(header, static_cast<uint32_t>(size));
  base::AppendBe32(header, static_cast<uint32_t>(size));
  // The length is given because the text holds zero bytes, at which a plain literal would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string out = "\x89PNG\r\n\x1A\n";
  PngChunk(out, "IHDR", header);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  return out;
}

}  // namespace

IconImage DrawAppIcon(int size) {
  constexpr int kSamples = 4;
  IconImage image{size, std::vector<uint32_t>(static_cast<size_t>(size) * size)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Colour sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = Sample((x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size);
          // Colours weighted by their cover, so the edge keeps the shape's own colour.
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      }
      const auto channel = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
      const double cover = sum.a;
      const uint32_t alpha = channel(cover / (kSamples * kSamples));
      // A fully clear pixel has no cover to divide by; with 1 in its place it comes out as 0. A
      // pixel with 8 of its 16 samples on the edge colour has cover 2040, so its alpha is 128 and
      // its red stays 120.
      const double weight = cover > 0 ? cover : 1;
      image.pixels[static_cast<size_t>(y * size + x)] =
          alpha << 24 | channel(sum.r / weight) << 16 | channel(sum.g / weight) << 8 | channel(sum.b / weight);
    }
  }
  return image;
}

std::string WriteIcoFile(const std::vector<IconImage>& images) {
  constexpr int kLargestBitmap = 128;
  std::vector<IconFileImage> entries;
  for (const IconImage& image : images) {
    const uint8_t side = static_cast<uint8_t>(image.size >= 256 ? 0 : image.size);  // 0 stands for 256
    entries.push_back({side, side, 0, 1, 32, image.size > kLargestBitmap ? PngEntry(image) : BitmapEntry(image)});
  }
  return WriteIconFile(entries);
}

}  // namespace tools
