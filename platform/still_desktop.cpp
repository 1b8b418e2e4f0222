/*
 * Answers the platform's calls without a desktop: a worker is finished from the start, and a
 * request for a window, font, file or other service aborts the program.
 */
#include "platform/still_desktop.h"

#include <cstdlib>

namespace platform {
namespace {

struct IdleWorker : WorkerThread {
  void Join() override {}
  bool Finished() const override { return true; }
};

}  // namespace

// The body is dropped unrun; the worker handed back reports itself finished, so waiting for it
// ends at once.
std::unique_ptr<WorkerThread> StillDesktop::StartWorker(std::function<void()>) {
  return std::make_unique<IdleWorker>();
}

std::unique_ptr<Window> StillDesktop::MakeWindow(const WindowStyle&) { std::abort(); }
std::unique_ptr<TextPanel> StillDesktop::MakeTextPanel(Window&) { std::abort(); }
std::unique_ptr<PopupMenu> StillDesktop::MakePopupMenu(Window&) { std::abort(); }
TextRenderer& StillDesktop::Fonts() { std::abort(); }
MediaControl& StillDesktop::Media() { std::abort(); }
ShellServices& StillDesktop::Shell() { std::abort(); }
DialogServices& StillDesktop::Dialogs() { std::abort(); }
FileSystem& StillDesktop::Files() { std::abort(); }
void StillDesktop::EndProgram(int exitCode) { std::exit(exitCode); }

}  // namespace platform
