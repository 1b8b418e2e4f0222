// Redrawing a 1920 x 1080 card with its two labels: the quick redraw of every animation frame
// and the full redraw after a load, each against copying the same pixels with memcpy in the
// same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/lumetta.h"
#include "gfx/bitmap.h"
#include "gfx/bmp_writer.h"
#include "platform/headless/headless_platform.h"
#include "bench/median_reporter.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kQuickGoalRatio = 2.0;

document::CardPicture LargePicture() {
  gfx::Bitmap bitmap(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) bitmap.At(x, y) = 0x10000 * (x % 256) + 0x100 * (y % 256) + 0x40;
  std::string file, error;
  gfx::WriteBmp(bitmap, file, error);
  document::CardPicture picture(document::CardPicture::StreamClasses::BitmapOnly);
  picture.LoadBitmap(file);
  return picture;
}

// The card shown windowed on a desktop large enough for it, with a link, so both labels paint.
class LargeCard {
 public:
  LargeCard() {
    desktop.SetScreenSize({2560, 1440});
    const document::CardPicture picture = LargePicture();
    card = std::make_unique<app::TLumettaV2>(desktop, &picture);
    card->Document().SetpLink("https://example.com/greetings");
    card->SetFullScreen(false);
    card->View().Redraw(true);
    card->ShowCardWindow(true);
  }

  platform::headless::HeadlessPlatform desktop;
  std::unique_ptr<app::TLumettaV2> card;
};

void QuickRedraw(benchmark::State& state) {
  LargeCard large;
  for (auto _ : state) large.card->View().Redraw(false);
}

void FullRedraw(benchmark::State& state) {
  LargeCard large;
  for (auto _ : state) large.card->View().Redraw(true);
}

void MemcpySamePixels(benchmark::State& state) {
  const gfx::Bitmap source(kWidth, kHeight, 0x336699);
  gfx::Bitmap target(kWidth, kHeight);
  for (auto _ : state) {
    std::memcpy(target.Data(), source.Data(), size_t{kWidth} * kHeight * sizeof(gfx::Pixel));
    benchmark::DoNotOptimize(target.Data());
  }
}

BENCHMARK(QuickRedraw)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(MemcpySamePixels)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& medians = reporter.medianMs;
  if (medians.count("QuickRedraw") && medians.count("FullRedraw") && medians.count("MemcpySamePixels")) {
    const double copy = medians.at("MemcpySamePixels");
    std::printf("quick redraw ratio to memcpy: %.2f x (goal <= %.0f x)\n", medians.at("QuickRedraw") / copy,
                kQuickGoalRatio);
    std::printf("full redraw ratio to memcpy: %.2f x (no goal)\n", medians.at("FullRedraw") / copy);
  }
  benchmark::Shutdown();
  return 0;
}
