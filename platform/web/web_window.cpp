#include "platform/web/web_window.h"

#include "base/windows_1252.h"
#include "platform/web/host.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// A dialog's 1-pixel border and 20-pixel caption bar, as the host script lays them out.
constexpr Size kDialogFrame{2, 22};

// The main-window flag is tested first, so a main window is the card whatever its kind.
WindowRole RoleOf(const WindowStyle& style) {
  if (style.mainWindow) return WindowRole::Card;
  return style.kind == WindowKind::Dialog ? WindowRole::About : WindowRole::Backdrop;
}

}  // namespace

// A window nothing was presented to has no client image: the page shows its background colour,
// and a full-screen backdrop costs no pixels.
WebWindow::WebWindow(WebPlatform& desktop, const WindowStyle& style)
    : SoftwareWindow(style, kDialogFrame, false),
      desktop_(desktop),
      id_(desktop.NewId()),
      isCard_(RoleOf(style) == WindowRole::Card) {
  // The element has to exist before the caption can be set on it.
  host_window_create(id_, static_cast<int32_t>(RoleOf(style)), static_cast<int32_t>(style.background));
  if (!style.caption.empty()) SetCaption(style.caption);
  desktop_.AddWindow(id_, this);
}

WebWindow::~WebWindow() {
  // The desktop's map holds a raw pointer, so the entry goes before the window does.
  desktop_.RemoveWindow(id_);
  host_window_destroy(id_);
}

void WebWindow::SetBounds(const Rect& bounds) {
  SoftwareWindow::SetBounds(bounds);
  host_window_place(id_, bounds.left, bounds.top, bounds.Width(), bounds.Height());
}

void WebWindow::ClientImageChanged(const Rect& block) { changed_.Add(block); }

void WebWindow::SetVisible(bool visible) {
  SoftwareWindow::SetVisible(visible);
  host_window_show(id_, visible);
}

void WebWindow::SetParent(Window* parent) {
  parent_ = parent;
  // Id 0 means no parent; NewId counts from 1, so no window has it. The cast relies on the parent
  // being a WebWindow too.
  host_window_parent(id_, parent ? static_cast<WebWindow*>(parent)->Id() : 0);
  if (!parent) SetMouseCapture(false);
}

void WebWindow::BringToFront() { host_window_front(id_); }

void WebWindow::SetCaption(const std::string& caption) {
  const std::string shown = base::Windows1252ToUtf8(caption);
  host_window_text(id_, 0, shown.data(), static_cast<int32_t>(shown.size()));
}

void WebWindow::SetTooltip(const std::string& text) {
  const std::string shown = base::Windows1252ToUtf8(text);
  host_window_text(id_, 1, shown.data(), static_cast<int32_t>(shown.size()));
}

void WebWindow::SetCursorShape(CursorShape shape) { host_window_cursor(id_, static_cast<int32_t>(shape)); }

void WebWindow::SetMouseCapture(bool captured) { host_window_capture(id_, captured); }

void WebWindow::DeliverPaint() {
  if (!paintPending_) return;
  // Cleared before the handler runs, so a paint requested while painting stays pending for the
  // next round.
  paintPending_ = false;
  ClientImageChanged({0, 0, clientImage_.Width(), clientImage_.Height()});
  if (handlers_.paint) handlers_.paint();
}

void WebWindow::FlushPixels() {
  if (!visible_) return;
  const int width = clientImage_.Width(), height = clientImage_.Height();
  const size_t count = static_cast<size_t>(width) * height;
  if (rgba_.size() != count) {
    rgba_.assign(count, 0);
    changed_.Add({0, 0, width, height});
  }
  bool put = false;
  for (const Rect& each : changed_.Blocks()) {
    const Rect block = each.Intersect({0, 0, width, height});
    if (block.Empty()) continue;
    // The canvas takes bytes R, G, B, A: on little-endian WebAssembly that is a card colour
    // with an opaque alpha byte.
    for (int y = block.top; y < block.bottom; ++y) {
      const gfx::Pixel* from = clientImage_.Row(y);
      uint32_t* to = rgba_.data() + static_cast<size_t>(y) * width;
      for (int x = block.left; x < block.right; ++x) to[x] = gfx::ColourFromPixel(from[x]) | 0xFF000000u;
    }
    host_window_pixels(id_, rgba_.data(), width, height, block.left, block.top, block.Width(), block.Height());
    put = true;
  }
  changed_.Clear();
  if (put && isCard_) desktop_.CardFramePut();
}

void WebWindow::QuitMessageLoop() { desktop_.Quit(); }

int WebWindow::RunModal() {
  modal_ = true;
  // A result left from an earlier run would end the wait at once.
  modalResult_.reset();
  SetVisible(true);
  BringToFront();
  desktop_.PushModal(this);
  // The system activates a window it shows; the handler runs from the modal loop.
  desktop_.Post([this] {
    if (handlers_.activate) handlers_.activate();
  });
  desktop_.WaitUntil([this] { return modalResult_.has_value(); });
  // PopModal drops the last entry, so nested modal windows must finish in the reverse of the order
  // they started.
  desktop_.PopModal();
  modal_ = false;
  SetVisible(false);
  return *modalResult_;
}

}  // namespace platform::web
