/*
 * Draws a card by running the player on a headless desktop: it loads the card as the program's own
 * file, shows the window, steps the animations to the wanted time, hovers a label if asked and
 * copies the window's pixels.
 */
#include "tools/commands/card_render.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/animation_steps.h"
#include "app/lumetta.h"
#include "platform/headless/headless_platform.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// A folder of its own for the special folders, so that the card's temporary files never land
// anywhere else; gone again when the render is done.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vellumio-render-XXXXXX").string();
    // mkdtemp replaces the six X's in place. If it fails, path_ stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, perhaps while the first is still in use.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void Hover(app::TLumettaV2& card, HoveredLabel which) {
  view::CardLinks& links = card.View().Links();
  const view::tlink& label = which == HoveredLabel::Web ? links.WebLabel() : links.MenuLabel();
  const int inset = card.Document().FrameInset();
  // Aims at the label's middle. Labels are placed within the picture, so the frame is added: inset
  // 10, left 2 and width 40 give x = 32.
  card.View().CardMouseMove(inset + label.Left() + label.Width() / 2, inset + label.Top() + label.Height() / 2);
}

}  // namespace

bool RenderCard(const RenderOptions& options, gfx::Bitmap& image, std::string& error) {
  // Declared first so that it is destroyed last, after the card and desktop that use the folder.
  ScratchFolder scratch;
  platform::headless::HeadlessPlatform desktop;
  desktop.HeadlessShellServices().SetFolderRoot(scratch.Path());
  desktop.SetExecutablePath(options.card);
  app::TLumettaV2 card(desktop);
  if (!card.LoadOwnCard()) {
    error = card.ErrorText();
    return false;
  }
  card.SetFullScreen(options.fullScreen);
  card.ShowCardWindow(true);
  app::StepAnimationsTo(card, [&desktop](uint32_t now) { desktop.Clock().Set(now); },
                        std::min(options.at, kMaxRenderTime));
  if (options.hover != HoveredLabel::None) Hover(card, options.hover);
  auto& window = static_cast<platform::headless::HeadlessWindow&>(
      options.fullScreen ? card.View().BackdropForm() : card.View().CardForm());
  image = window.Snapshot();
  return true;
}

}  // namespace tools
