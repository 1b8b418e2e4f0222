/*
 * Holds a window's bounds, visibility and client image in memory and reports new pixels to the
 * derived class through ClientImageChanged. SetBounds and PresentParts both bring the image to the
 * client's size through ResizeClientImage. Showing or resizing only sets paintPending_; nothing
 * here clears it.
 */
#include "platform/software_window.h"

#include <algorithm>
#include <new>
#include <utility>

#include "gfx/difference.h"
#include "gfx/draw.h"

namespace platform {

SoftwareWindow::SoftwareWindow(const WindowStyle& style, Size dialogFrame, bool imageFromTheStart)
    : style_(style), dialogFrame_(dialogFrame), imageFromTheStart_(imageFromTheStart) {}

Size SoftwareWindow::FrameExtent() const { return style_.kind == WindowKind::Dialog ? dialogFrame_ : Size{}; }

Size SoftwareWindow::ClientSize() const {
  const Size frame = FrameExtent();
  // Clamped at 0: bounds 100 by 20 with a frame of 6 by 25 give a client of 94 by 0.
  return {std::max(0, bounds_.Width() - frame.width), std::max(0, bounds_.Height() - frame.height)};
}

void SoftwareWindow::SetBounds(const Rect& bounds) {
  const Size oldClient = ClientSize();
  bounds_ = bounds;
  if (ClientSize() != oldClient) {
    if (imageFromTheStart_ || !clientImage_.Empty()) ResizeClientImage();
    paintPending_ = true;
  }
}

void SoftwareWindow::ResizeClientImage() {
  try {
    const Size client = ClientSize();
    gfx::Bitmap resized(client.width, client.height, gfx::PixelFromColour(style_.background));
    // The old pixels stay at the top left; area gained by growing keeps the background colour.
    gfx::DrawBitmap(resized, 0, 0, clientImage_);
    clientImage_ = std::move(resized);
    ClientImageChanged({0, 0, client.width, client.height});
  } catch (const std::bad_alloc&) {
    // As on the real desktop, whose size message cannot pass an error on: the window keeps
    // its old image, and what is presented is clipped to it.
  }
}

void SoftwareWindow::SetVisible(bool visible) {
  if (visible && !visible_) paintPending_ = true;
  visible_ = visible;
}

void SoftwareWindow::PresentParts(const gfx::Bitmap& image, int x, int y, std::span<const Rect> parts) {
  // Makes the image on the first present if none exists yet, and retries a resize that ran out of
  // memory.
  if (Size{clientImage_.Width(), clientImage_.Height()} != ClientSize()) ResizeClientImage();
  for (const Rect& part : parts) {
    const Rect changed = gfx::CopyChangedBlock(clientImage_, x + part.left, y + part.top, image, part);
    if (!changed.Empty()) ClientImageChanged(changed);
  }
}

void SoftwareWindow::EndModal(int result) {
  // Ignored outside a modal loop, so no result is stored then.
  if (modal_) modalResult_ = result;
}

void SoftwareWindow::Close() {
  if (handlers_.close) handlers_.close();
  if (modal_) {
    // Replaces any result the close handler has just set.
    EndModal(kModalCancel);
    return;
  }
  SetVisible(false);
  if (style_.mainWindow) QuitMessageLoop();
}

}  // namespace platform
