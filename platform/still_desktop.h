// A desktop with no screen, for animation groups that are only read and written, never shown:
// the card-making library's in the browser, where no other desktop fits. Its clock stands at 0,
// its workers never run; asking it for a window, a font or a dialog ends the program.
#pragma once

#include "platform/platform.h"

namespace platform {

class StillDesktop : public Platform {
 public:
  uint32_t TickCount() override { return 0; }
  void Sleep(uint32_t) override {}
  std::unique_ptr<WorkerThread> StartWorker(std::function<void()> body) override;
  void InvokeOnMainThread(const std::function<void()>& call) override { call(); }

  std::unique_ptr<Window> MakeWindow(const WindowStyle& style) override;
  std::unique_ptr<TextPanel> MakeTextPanel(Window& parent) override;
  std::unique_ptr<PopupMenu> MakePopupMenu(Window& owner) override;
  TextRenderer& Fonts() override;
  MediaControl& Media() override;
  ShellServices& Shell() override;
  DialogServices& Dialogs() override;
  FileSystem& Files() override;
  void UseHandForCardCursor() override {}
  bool LoadCardCursor(const std::string&) override { return false; }
  void SetScreenCursor(ScreenCursor) override {}
  Size ScreenSize() override { return {}; }
  Point CursorPos() override { return {}; }
  void ProcessMessages() override {}
  void RunMessageLoop() override {}
  void Quit() override {}
  [[noreturn]] void EndProgram(int exitCode) override;
  std::vector<std::string> CommandLineArguments() override { return {}; }
  std::string ExecutablePath() override { return {}; }
  uint64_t ApplicationHandle() override { return 1; }
};

}  // namespace platform
