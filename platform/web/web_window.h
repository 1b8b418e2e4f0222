// A window of the page: an element with a canvas for its client image. The card window is the
// page's canvas#card, the backdrop a black layer over the whole page, a dialog window (the about
// screen) a framed box with a caption.
#pragma once

#include <optional>
#include <vector>

#include "platform/window.h"

namespace platform::web {

class WebPlatform;

class WebWindow : public Window {
 public:
  WebWindow(WebPlatform& desktop, const WindowStyle& style);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  void SetBounds(const Rect& bounds) override;
  Rect Bounds() const override { return bounds_; }
  Size ClientSize() const override;
  Size FrameExtent() const override;
  void SetVisible(bool visible) override;
  bool Visible() const override { return visible_; }
  void SetParent(Window* parent) override;
  Window* Parent() const override { return parent_; }
  void BringToFront() override;
  void SetCaption(const std::string& caption) override;
  void SetTooltip(const std::string& text) override;
  void SetCursorShape(CursorShape shape) override;
  void SetMouseCapture(bool captured) override;
  void Present(const gfx::Bitmap& image, int x, int y) override;
  void Invalidate() override { paintPending_ = true; }
  int RunModal() override;
  void EndModal(int result) override;

  int Id() const { return id_; }
  const WindowStyle& Style() const { return style_; }
  // Runs the paint handler when a paint is pending; then sends changed pixels to the page.
  void DeliverPaint();
  void FlushPixels();
  // A close request from the page.
  void Close();

 private:
  // Gives the client image the client's size. A window nothing was presented to has none: the
  // page shows its background colour, and a full-screen backdrop costs no pixels.
  void ResizeClientImage();
  // Adds a block of the client image to what the next flush sends.
  void MarkChanged(const Rect& block);

  WebPlatform& desktop_;
  WindowStyle style_;
  int id_;
  Rect bounds_;
  bool visible_ = false;
  Window* parent_ = nullptr;
  gfx::Bitmap clientImage_;
  std::vector<uint32_t> rgba_;  // the client image as the canvas takes it, kept between flushes
  bool paintPending_ = false;
  Rect changed_;  // the block of the client image the canvas does not show yet
  bool modal_ = false;
  std::optional<int> modalResult_;
};

}  // namespace platform::web
