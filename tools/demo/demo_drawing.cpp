#include "tools/demo/demo_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tools::demo {
namespace {


void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value);
  out += static_cast<char>(value >> 8);
}
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

gfx::Pixel Mix(gfx::Pixel a, gfx::Pixel b, double t) {
  auto channel = [&](int shift) {
    double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
    return static_cast<gfx::Pixel>(std::lround(va + (vb - va) * t)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// The strips' see-through colour: no sprite pixel is this pure magenta.
constexpr gfx::Pixel kSpriteKey = 0xFF00FF;

}  // namespace

// An evening sky over two hills with a setting sun.
gfx::Bitmap DrawPicture() {
  constexpr int kWidth = 400, kHeight = 300;
  gfx::Bitmap picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    gfx::Pixel sky = Mix(0x1B2A6B, 0xF7A35C, static_cast<double>(y) / kHeight);
    for (int x = 0; x < kWidth; ++x) picture.At(x, y) = sky;
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double sun = std::hypot(x - 260.0, y - 190.0);
      if (sun < 45) picture.At(x, y) = Mix(0xFFF2B0, 0xFFC040, sun / 45);
      double far = 210 + 25 * std::sin(x / 70.0);
      double near = 240 + 20 * std::cos(x / 55.0 + 1);
      if (y > far) picture.At(x, y) = Mix(0x3E6B48, 0x2A4A32, (y - far) / 90);
      if (y > near) picture.At(x, y) = Mix(0x4F8A3C, 0x2F5A22, (y - near) / 60);
    }
  }
  return picture;
}

// Stripes of the frame colours with a heart in the middle, for the about screen.
gfx::Bitmap DrawAbout() {
  constexpr int kWidth = 240, kHeight = 160;
  gfx::Bitmap about(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      about.At(x, y) = Mix(0x62A4FD, 0x2A3F7A, static_cast<double>(x + y) / (kWidth + kHeight));
      double u = (x - kWidth / 2.0) / 40, v = (kHeight / 2.0 - y) / 40;
      double heart = std::pow(u * u + v * v - 1, 3) - u * u * v * v * v;
      if (heart <= 0) about.At(x, y) = 0xE0304A;
    }
  }
  return about;
}

// A twinkle in four frames: a four-pointed star that grows, flares and shrinks again.
gfx::Bitmap DrawSparkles() {
  constexpr int kSide = 24, kFrames = 4;
  const double reach[kFrames] = {4, 8, 11, 7};
  gfx::Bitmap strip(kSide * kFrames, kSide, kSpriteKey);
  for (int f = 0; f < kFrames; ++f) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        double dx = std::fabs(x - 11.5), dy = std::fabs(y - 11.5);
        // Thin arms along the axes, fading towards their tips, and a round glow in the middle.
        double arm = std::min(dx, dy) < 1.2 ? 1 - std::max(dx, dy) / reach[f] : 0;
        double glow = 1 - std::hypot(dx, dy) / (reach[f] / 3 + 1);
        double light = std::max(arm, glow);
        if (light > 0) strip.At(f * kSide + x, y) = Mix(0xFFD040, 0xFFFFF0, light);
      }
    }
  }
  return strip;
}

// One frame of ribbon with little hearts along it; it scrolls through its own box.
gfx::Bitmap DrawBanner() {
  constexpr int kWidth = 160, kHeight = 20;
  gfx::Bitmap banner(kWidth, kHeight, kSpriteKey);
  for (int y = 3; y < kHeight - 3; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      banner.At(x, y) = (y == 3 || y == kHeight - 4) ? 0xFFE6A0 : 0xC8283C;
      double u = ((x % 20) - 9.5) / 4.5, v = (9.5 - y) / 4.5;
      if (std::pow(u * u + v * v - 1, 3) - u * u * v * v * v <= 0) banner.At(x, y) = 0xFFF0F0;
    }
  }
  return banner;
}

// A heart in two sizes, for a beating heart that also blinks.
gfx::Bitmap DrawHeart() {
  constexpr int kSide = 32, kFrames = 2;
  const double scale[kFrames] = {11, 13.5};
  gfx::Bitmap strip(kSide * kFrames, kSide, kSpriteKey);
  for (int f = 0; f < kFrames; ++f) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        double u = (x - 15.5) / scale[f], v = (14 - y) / scale[f];
        double heart = std::pow(u * u + v * v - 1, 3) - u * u * v * v * v;
        if (heart <= 0) strip.At(f * kSide + x, y) = Mix(0xFF5A78, 0xB0102C, (y + 4.0) / kSide);
      }
    }
  }
  return strip;
}

// A short rising melody: 16-bit mono PCM at 22050 Hz.
std::string DrawMelody() {
  constexpr int kRate = 22050;
  std::vector<int16_t> samples;
  for (uint8_t key : kMelodyKeys) {
    double frequency = 440 * std::pow(2, (key - 69) / 12.0);
    int length = static_cast<int>(kRate * kNoteSeconds);
    for (int i = 0; i < length; ++i) {
      double envelope = std::min(1.0, i / 400.0) * (1.0 - static_cast<double>(i) / length);
      samples.push_back(static_cast<int16_t>(
          9000 * envelope * std::sin(2 * std::numbers::pi * frequency * i / kRate)));
    }
  }
  std::string wav = "RIFF";
  uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  Put32(wav, 36 + dataSize);
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, kRate);
  Put32(wav, kRate * 2);
  Put16(wav, 2);
  Put16(wav, 16);
  wav += "data";
  Put32(wav, dataSize);
  for (int16_t sample : samples) Put16(wav, static_cast<uint16_t>(sample));
  return wav;
}

// A 32 x 32 cursor of 32 bits per pixel: a small star, its hot spot in the middle.
std::string DrawCursor() {
  constexpr int kSide = 32;
  std::string colour, mask;
  for (int y = kSide - 1; y >= 0; --y) {  // bottom-up
    uint32_t maskBits = 0;
    for (int x = 0; x < kSide; ++x) {
      double dx = x - 15.5, dy = y - 15.5;
      double angle = std::atan2(dy, dx), radius = std::hypot(dx, dy);
      bool inside = radius < 7 + 6 * std::pow(std::cos(2.5 * angle), 2);
      Put32(colour, inside ? 0xFFFFD24A : 0x00000000);
      if (!inside) maskBits |= 0x80000000u >> x;
    }
    for (int shift = 24; shift >= 0; shift -= 8) mask += static_cast<char>(maskBits >> shift);
  }
  std::string image;
  Put32(image, 40);
  Put32(image, kSide);
  Put32(image, kSide * 2);  // colour and mask rows together
  Put16(image, 1);
  Put16(image, 32);
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  image += colour + mask;

  std::string cursor;
  Put16(cursor, 0);
  Put16(cursor, 2);  // a cursor
  Put16(cursor, 1);
  cursor += static_cast<char>(kSide);
  cursor += static_cast<char>(kSide);
  cursor += '\0';
  cursor += '\0';
  Put16(cursor, 16);  // hot spot
  Put16(cursor, 16);
  Put32(cursor, static_cast<uint32_t>(image.size()));
  Put32(cursor, 22);
  return cursor + image;
}

}  // namespace tools::demo
