// A window of the headless desktop: its state is kept for tests to read, its client image is
// what the program presented, and user input is simulated by calling the Simulate* methods.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform::headless {

class HeadlessPlatform;
class HeadlessTextPanel;

class HeadlessWindow : public Window {
 public:
  HeadlessWindow(HeadlessPlatform& desktop, const WindowStyle& style);
  ~HeadlessWindow() override;
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  void SetBounds(const Rect& bounds) override;
  Rect Bounds() const override { return bounds_; }
  Size ClientSize() const override;
  Size FrameExtent() const override;
  void SetVisible(bool visible) override;
  bool Visible() const override { return visible_; }
  void SetParent(Window* parent) override;
  Window* Parent() const override { return parent_; }
  void BringToFront() override;
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetTooltip(const std::string& text) override { tooltip_ = text; }
  void SetCursorShape(CursorShape shape) override { cursor_ = shape; }
  void SetMouseCapture(bool captured) override;
  void Present(const gfx::Bitmap& image, int x, int y) override;
  void Invalidate() override { paintPending_ = true; }
  int RunModal() override;
  void EndModal(int result) override;

  // What tests look at.
  const WindowStyle& Style() const { return style_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Tooltip() const { return tooltip_; }
  CursorShape Cursor() const { return cursor_; }
  bool Modal() const { return modal_; }
  // A paint request waits; hidden windows are not painted.
  bool PaintPending() const { return paintPending_ && visible_; }
  const gfx::Bitmap& ClientImage() const { return clientImage_; }
  // The client image with the visible child windows and text panels drawn over it, as the
  // screen would show the window.
  gfx::Bitmap Snapshot() const;

  // The user's doing.
  void SimulateMouseDown(MouseButton button, int x, int y);
  void SimulateMouseMove(int x, int y);
  void SimulateMouseUp(MouseButton button, int x, int y);
  void SimulateKeyDown(int keyCode);
  void SimulateMenuKey();
  void SimulateActivate();
  // The close box: the close handler, then the window hides; the main window ends the message
  // loop, a modal window its modal loop.
  void SimulateClose();

  // Runs the paint handler if a paint request is pending; true when it ran.
  bool DeliverPaint();

  void AttachPanel(HeadlessTextPanel* panel) { panels_.push_back(panel); }
  void DetachPanel(HeadlessTextPanel* panel);

 private:
  void ResizeClientImage();

  HeadlessPlatform& desktop_;
  WindowStyle style_;
  Rect bounds_;
  bool visible_ = false;
  Window* parent_ = nullptr;
  std::string caption_;
  std::string tooltip_;
  CursorShape cursor_ = CursorShape::Arrow;
  bool paintPending_ = false;
  bool modal_ = false;
  std::optional<int> modalResult_;
  gfx::Bitmap clientImage_;
  std::vector<HeadlessTextPanel*> panels_;
};

}  // namespace platform::headless
