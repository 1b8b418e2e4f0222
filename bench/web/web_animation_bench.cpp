// One tick plus DrawAll of the animation benchmark's scene, in the browser: prints the median
// milliseconds of nine runs, for bench/web_page to set beside the same scene natively.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/animation_scene.h"
#include "platform/platform.h"

namespace {

constexpr int kRuns = 9;
constexpr int kTicksPerRun = 20;

// The group asks its desktop only for the clock and its frame clock's worker; the clock is
// stepped by hand, the worker never runs, and nothing else is ever called.
class SceneDesktop : public platform::Platform {
 public:
  void Advance(uint32_t milliseconds) { now_ += milliseconds; }

  uint32_t TickCount() override { return now_; }
  void Sleep(uint32_t) override {}
  std::unique_ptr<platform::WorkerThread> StartWorker(std::function<void()>) override {
    return std::make_unique<IdleWorker>();
  }
  void InvokeOnMainThread(const std::function<void()>& call) override { call(); }

  std::unique_ptr<platform::Window> MakeWindow(const platform::WindowStyle&) override { std::abort(); }
  std::unique_ptr<platform::TextPanel> MakeTextPanel(platform::Window&) override { std::abort(); }
  std::unique_ptr<platform::PopupMenu> MakePopupMenu(platform::Window&) override { std::abort(); }
  platform::TextRenderer& Fonts() override { std::abort(); }
  platform::MediaControl& Media() override { std::abort(); }
  platform::ShellServices& Shell() override { std::abort(); }
  platform::DialogServices& Dialogs() override { std::abort(); }
  platform::FileSystem& Files() override { std::abort(); }
  void UseHandForCardCursor() override {}
  bool LoadCardCursor(const std::string&) override { return false; }
  void SetScreenCursor(platform::ScreenCursor) override {}
  platform::Size ScreenSize() override { return {}; }
  platform::Point CursorPos() override { return {}; }
  void ProcessMessages() override {}
  void RunMessageLoop() override {}
  void Quit() override {}
  [[noreturn]] void EndProgram(int exitCode) override { std::exit(exitCode); }
  std::vector<std::string> CommandLineArguments() override { return {}; }
  std::string ExecutablePath() override { return {}; }
  uint64_t ApplicationHandle() override { return 1; }

 private:
  struct IdleWorker : platform::WorkerThread {
    void Join() override {}
    bool Finished() const override { return true; }
  };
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
