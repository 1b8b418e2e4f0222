// One tick plus DrawAll of the animation benchmark's scene, in the browser: prints the median
// milliseconds of nine runs, for bench/web_page to set beside the same scene natively.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/animation_scene.h"
#include "platform/still_desktop.h"

namespace {

constexpr int kRuns = 9;
constexpr int kTicksPerRun = 20;

// The group asks its desktop only for the clock and its frame clock's worker: a still desktop
// whose clock is stepped by hand.
class SceneDesktop : public platform::StillDesktop {
 public:
  void Advance(uint32_t milliseconds) { now_ += milliseconds; }
  uint32_t TickCount() override { return now_; }

 private:
  uint32_t now_ = 0;
};

}  // namespace

int main() {
  SceneDesktop desktop;
  animation::TSAG group(desktop);
  gfx::Bitmap layer(bench::kLayerWidth, bench::kLayerHeight, 0x336699);
  bench::BuildScene(group, layer);
  std::vector<double> runs;
  for (int run = 0; run <= kRuns; ++run) {  // the first run warms up
    const double start = emscripten_get_now();
    for (int i = 0; i < kTicksPerRun; ++i) {
      desktop.Advance(bench::kDelay);  // every effect is due on every tick
      group.Tick();
      group.DrawAll();
    }
    if (run > 0) runs.push_back((emscripten_get_now() - start) / kTicksPerRun);
  }
  std::nth_element(runs.begin(), runs.begin() + kRuns / 2, runs.end());
  std::printf("web animation tick + DrawAll: %.3f ms median\n", runs[kRuns / 2]);
  return 0;
}
