// A window of the page: an element with a canvas for its client image. The card window is the
// page's canvas#card, the backdrop a black layer over the whole page, a dialog window (the about
// screen) a framed box with a caption.
#pragma once

#include <vector>

#include "platform/changed_blocks.h"
#include "platform/software_window.h"

namespace platform::web {

class WebPlatform;

class WebWindow : public SoftwareWindow {
 public:
  WebWindow(WebPlatform& desktop, const WindowStyle& style);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  void SetBounds(const Rect& bounds) override;
  void SetVisible(bool visible) override;
  void SetParent(Window* parent) override;
  void BringToFront() override;
  void SetCaption(const std::string& caption) override;
  void SetTooltip(const std::string& text) override;
  void SetCursorShape(CursorShape shape) override;
  void SetMouseCapture(bool captured) override;
  int RunModal() override;

  int Id() const { return id_; }
  // Runs the paint handler when a paint is pending; then sends changed pixels to the page.
  void DeliverPaint();
  void FlushPixels();

 private:
  void QuitMessageLoop() override;
  // Adds a block of the client image to what the next flush sends.
  void ClientImageChanged(const Rect& block) override;

  WebPlatform& desktop_;
  int id_;
  bool isCard_;
  std::vector<uint32_t> rgba_;  // the client image as the canvas takes it, kept between flushes
  ChangedBlocks changed_;  // what of the client image the canvas does not show yet
};

}  // namespace platform::web
