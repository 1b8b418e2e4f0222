// One frame clock tick plus drawing of 1000 active 64 x 64 effects on a 1920 x 1080 picture
// layer, against copying the same pixels with memcpy in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/animation_scene.h"
#include "bench/median_reporter.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace bench;

constexpr double kGoalRatio = 3.0;
// Printed beside the result for comparison; nothing is computed from it.
constexpr double kTickPeriodMs = 8.0;

// The scene is built outside the loop, so its cost is not timed. BuildScene switches the group's
// own clock off, which leaves the ticks to this loop.
void TickAndDrawAll(benchmark::State& state) {
  platform::headless::HeadlessPlatform desktop;
  animation::TSAG group(desktop);
  gfx::Bitmap layer(kLayerWidth, kLayerHeight, 0x336699);
  BuildScene(group, layer);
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
      // Effect 5 lands at x 485, y 305 with frame 1, whose pixels start at column 64 of the strip.
      // EffectX stays below 1920 - 64, so a copied row never passes the layer's edge.
      const int x = EffectX(i), y = EffectY(i), frame = i % kFrames;
      for (int row = 0; row < kSide; ++row)
        std::memcpy(layer.Row(y + row) + x, sprite.Row(row) + frame * kSide,
                    kSide * sizeof(gfx::Pixel));
    }
    benchmark::DoNotOptimize(layer.Data());
  }
}

// main looks the medians up by these function names, so a rename has to be made there too.
BENCHMARK(TickAndDrawAll)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(MemcpySamePixels)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto draw = reporter.medianMs.find("TickAndDrawAll");
  const auto copy = reporter.medianMs.find("MemcpySamePixels");
  // A run that leaves out either benchmark has no ratio to print.
  if (draw == reporter.medianMs.end() || copy == reporter.medianMs.end()) return 0;
  std::printf("animation tick + DrawAll: %.3f ms median (frame clock tick every %.0f ms)\n",
              draw->second, kTickPeriodMs);
  // The goal is only printed next to the ratio; missing it does not change the exit status.
  std::printf("animation ratio to memcpy: %.2f x (goal <= %.0f x)\n", draw->second / copy->second,
              kGoalRatio);
  benchmark::Shutdown();
  return 0;
}
