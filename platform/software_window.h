// A window whose client image lives in memory: the headless desktop keeps it for tests and
// renders, the page copies it to a canvas. What both keep is here; each backend adds how the
// window reaches its desktop and how its modal loop waits.
#pragma once

#include <optional>

#include "gfx/bitmap.h"
#include "platform/window.h"

namespace platform {

class SoftwareWindow : public Window {
 public:
  SoftwareWindow(const SoftwareWindow&) = delete;
  SoftwareWindow& operator=(const SoftwareWindow&) = delete;

  void SetBounds(const Rect& bounds) override;
  Rect Bounds() const override { return bounds_; }
  Size ClientSize() const override;
  Size FrameExtent() const override;
  void SetVisible(bool visible) override;
  bool Visible() const override { return visible_; }
  Window* Parent() const override { return parent_; }
  void PresentParts(const gfx::Bitmap& image, int x, int y, std::span<const Rect> parts) override;
  void Invalidate() override { paintPending_ = true; }
  bool PaintPending() const { return paintPending_; }
  void EndModal(int result) override;

  const WindowStyle& Style() const { return style_; }
  const gfx::Bitmap& ClientImage() const { return clientImage_; }

  // The close box: the close handler, then the window hides; a modal window ends its modal
  // loop, the main window the message loop.
  void Close();

 protected:
  // A dialog window's frame is dialogFrame wide and high in all. With imageFromTheStart, the
  // client image takes the client's size (in the background colour) as soon as it has one;
  // without, only once something is presented.
  SoftwareWindow(const WindowStyle& style, Size dialogFrame, bool imageFromTheStart);

  virtual void QuitMessageLoop() = 0;
  // A block of the client image now shows something new (presenting reports only the block
  // whose pixels changed).
  virtual void ClientImageChanged(const Rect&) {}

  WindowStyle style_;
  Rect bounds_;
  bool visible_ = false;
  Window* parent_ = nullptr;
  bool paintPending_ = false;
  bool modal_ = false;
  std::optional<int> modalResult_;
  gfx::Bitmap clientImage_;

 private:
  void ResizeClientImage();

  Size dialogFrame_;
  bool imageFromTheStart_;
};

}  // namespace platform
