// The whole way from a stranger's card to the pixels on the window: load, full redraw, a few
// animation frames, a quick redraw, a paint and a hover, on the headless desktop, with no more
// memory than a 32-bit player has. An allocation beyond that budget fails as it would there;
// every failure must end quietly, never in a crash or in a buffer whose size and pixels
// disagree.
#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/lumetta.h"
#include "document/card_block.h"
#include "platform/headless/headless_platform.h"
#include "view/card_geometry.h"

// What the address sanitizer does when memory runs out: return null (operator new below turns
// it into std::bad_alloc), as the C libraries' own allocations would see it in a real player.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=256:quarantine_size_mb=64";
}

namespace {

// Live bytes from operator new. A 32-bit player runs out somewhere between 1 and 3.5 GB; the
// budget here is lower, so that a card of the largest pictures fails in the same places but
// within a second under the sanitizers (the tests run such cards in a real 1.5 GB address
// space).
constexpr size_t kBudget = size_t{256} << 20;
std::atomic<size_t> liveBytes{0};
std::atomic<bool> refused{false};

void* Allocate(size_t size) {
  if (size > kBudget || liveBytes.load() + size > kBudget) {
    refused = true;
    return nullptr;
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) {
    refused = true;
    return nullptr;
  }
  liveBytes += malloc_usable_size(block);
  return block;
}

void Release(void* block) {
  if (!block) return;
  liveBytes -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace {

namespace fs = std::filesystem;

// One desktop for the whole run, its special folders (where the card writes its cursor file)
// in a folder of their own.
class Desktop {
 public:
  Desktop() {
    std::string pattern = (fs::temp_directory_path() / "vellumio-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    platform_.HeadlessShellServices().SetFolderRoot(root_);
    // The full-screen backdrop is a screen-sized image for every card: a small screen keeps
    // the runs quick.
    platform_.SetScreenSize({320, 240});
  }
  ~Desktop() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  platform::headless::HeadlessPlatform& Platform() { return platform_; }

 private:
  std::string root_;
  platform::headless::HeadlessPlatform platform_;
};

// Reading a buffer's last pixel makes the sanitizer catch a size that its pixels do not have.
gfx::Pixel LastPixel(const gfx::Bitmap& bitmap) {
  return bitmap.Empty() ? 0 : bitmap.At(bitmap.Width() - 1, bitmap.Height() - 1);
}

// With memory to spare, a card that fits the window limits is drawn whole: buffers of the
// card's own sizes.
void CheckBuffers(app::TLumettaV2& card) {
  view::CardView& view = card.View();
  const gfx::Bitmap& picture = card.Document().Picture().Image();
  volatile gfx::Pixel sink = LastPixel(view.FrameBuffer()) ^ LastPixel(view.PictureLayer()) ^
                             LastPixel(static_cast<platform::headless::HeadlessWindow&>(view.CardForm()).ClientImage());
  (void)sink;
  if (view.FrameBuffer().Empty()) std::abort();
  const platform::Size window =
      view::CardWindowSize({picture.Width(), picture.Height()}, card.Document().FrameInset(),
                           card.Document().pMessageVisible(), view.Message().Height());
  if (refused || !view::CardWindowSizeAllowed(window)) return;
  if (view.PictureLayer().Width() != picture.Width() || view.PictureLayer().Height() != picture.Height()) std::abort();
  if (view.FrameBuffer().Width() != std::max(window.width, 1) || view.FrameBuffer().Height() != std::max(window.height, 1))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Desktop desktop;
  platform::headless::HeadlessPlatform& platform = desktop.Platform();
  refused = false;
  platform.Clock().Set(0);
  try {
    app::TLumettaV2 card(platform);
    animation::TSAG& animations = card.Animations();
    // Frames come from the loop below, not from the clock thread.
    animations.Clock().SetEnabled(false);
    document::MemoryStream file{document::Bytes(reinterpret_cast<const char*>(data), size)};
    // The player ends after a card that does not load.
    if (!document::LoadFromStream(card.Document(), file)) return 0;
    view::CardView& view = card.View();
    view.ArmMenu();
    view.CentreCardWindow();
    card.ShowCardWindow(true);
    animations.Restart();
    card.SetAnimationStopped(false);
    for (uint32_t now = 10; now <= 400; now += 130) {
      platform.Clock().Set(now);
      animations.Advance();
    }
    view.Redraw(false);
    view.CardForm().Invalidate();
    platform.ProcessMessages();
    const platform::Rect bounds = view.CardForm().Bounds();
    view.CardMouseMove(bounds.Width() / 2, bounds.Height() / 2);
    CheckBuffers(card);
  } catch (const std::bad_alloc&) {
    // Building the card object itself found no memory: the player would not have started.
  }
  return 0;
}
