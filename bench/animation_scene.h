// The animation benchmarks' scene: 1000 active 64 x 64 effects of one four-frame strip on a
// 1920 x 1080 picture layer, every effect due on every tick. Natively and in WebAssembly alike.
#pragma once

#include <string>

#include "animation/group.h"
#include "document/zip_handler.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_writer.h"

namespace bench {

constexpr int kLayerWidth = 1920;
constexpr int kLayerHeight = 1080;
constexpr int kSide = 64;
constexpr int kFrames = 4;
constexpr int kEffects = 1000;
constexpr int kDelay = 10;  // the clock advances by this much before each tick

// Sprite frames on a key-coloured ground, so transparency leaves a good part out.
inline gfx::Bitmap SpriteStrip() {
  gfx::Bitmap image(kSide * kFrames, kSide, 0x00FF00);
  for (int f = 0; f < kFrames; ++f)
    for (int y = 8; y < kSide - 8; ++y)
      for (int x = 8 + f; x < kSide - 8; ++x)
        image.At(f * kSide + x, y) = 0x10000 * (x * 3 % 256) + 0x100 * y + f;
  return image;
}

inline int EffectX(int i) { return (i * 97) % (kLayerWidth - kSide); }
inline int EffectY(int i) { return (i * 61) % (kLayerHeight - kSide); }

// Fills group, which draws on layer and ticks only when told, with the scene's effects.
inline void BuildScene(animation::TSAG& group, gfx::Bitmap& layer) {
  group.Clock().SetEnabled(false);
  group.SetCanvas(&layer);
  std::string file, error;
  gfx::WriteBmp(SpriteStrip(), file, error);
  animation::TSAN* strip = group.NewStrip();
  strip->SetpI(document::PackPayload(file));
  strip->SetpW(kSide);
  for (int i = 0; i < kEffects; ++i) {
    animation::TEffectRecord effect;
    effect.StripIndex = 0;
    effect.X = EffectX(i);
    effect.Y = EffectY(i);
    effect.Transparent = true;
    effect.Delay = kDelay;
    effect.FlipH = i % 4 == 1;
    effect.FlipV = i % 8 == 2;
    effect.SpeedH = i % 5 == 3 ? 7 : 0;
    effect.SpeedV = i % 10 == 4 ? -9 : 0;
    group.Effect(group.AddEffect(effect)).Active = true;
  }
}

}  // namespace bench
