// One frame clock tick plus drawing of 1000 active 64 x 64 effects on a 1920 x 1080 picture
// layer, against copying the same pixels with memcpy in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "animation/group.h"
#include "document/zip_handler.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_writer.h"
#include "platform/headless/headless_platform.h"
#include "bench/median_reporter.h"

namespace {

constexpr int kLayerWidth = 1920;
constexpr int kLayerHeight = 1080;
constexpr int kSide = 64;
constexpr int kFrames = 4;
constexpr int kEffects = 1000;
constexpr int kDelay = 10;
constexpr double kGoalRatio = 3.0;
constexpr double kTickPeriodMs = 8.0;

// Sprite frames on a key-coloured ground, so transparency leaves a good part out.
gfx::Bitmap SpriteStrip() {
  gfx::Bitmap image(kSide * kFrames, kSide, 0x00FF00);
  for (int f = 0; f < kFrames; ++f)
    for (int y = 8; y < kSide - 8; ++y)
      for (int x = 8 + f; x < kSide - 8; ++x)
        image.At(f * kSide + x, y) = 0x10000 * (x * 3 % 256) + 0x100 * y + f;
  return image;
}

int EffectX(int i) { return (i * 97) % (kLayerWidth - kSide); }
int EffectY(int i) { return (i * 61) % (kLayerHeight - kSide); }

void TickAndDrawAll(benchmark::State& state) {
  platform::headless::HeadlessPlatform desktop;
  animation::TSAG group(desktop);
  group.Clock().SetEnabled(false);  // the benchmark ticks by itself
  gfx::Bitmap layer(kLayerWidth, kLayerHeight, 0x336699);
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
  for (auto _ : state) {
    desktop.Clock().Advance(kDelay);  // every effect is due on every tick
    group.Tick();
    group.DrawAll();
    benchmark::DoNotOptimize(layer.Data());
  }
}

void MemcpySamePixels(benchmark::State& state) {
  gfx::Bitmap layer(kLayerWidth, kLayerHeight, 0x336699);
  const gfx::Bitmap sprite = SpriteStrip();
  for (auto _ : state) {
    for (int i = 0; i < kEffects; ++i) {
      const int x = EffectX(i), y = EffectY(i), frame = i % kFrames;
      for (int row = 0; row < kSide; ++row)
        std::memcpy(layer.Row(y + row) + x, sprite.Row(row) + frame * kSide,
                    kSide * sizeof(gfx::Pixel));
    }
    benchmark::DoNotOptimize(layer.Data());
  }
}

BENCHMARK(TickAndDrawAll)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(MemcpySamePixels)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto draw = reporter.medianMs.find("TickAndDrawAll");
  const auto copy = reporter.medianMs.find("MemcpySamePixels");
  if (draw == reporter.medianMs.end() || copy == reporter.medianMs.end()) return 0;
  std::printf("animation tick + DrawAll: %.3f ms median (frame clock tick every %.0f ms)\n",
              draw->second, kTickPeriodMs);
  std::printf("animation ratio to memcpy: %.2f x (goal <= %.0f x)\n", draw->second / copy->second,
              kGoalRatio);
  benchmark::Shutdown();
  return 0;
}
