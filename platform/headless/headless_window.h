// A window of the headless desktop: its state is kept for tests to read, its client image is
// what the program presented, and user input is simulated by calling the Simulate* methods.
#pragma once

#include <string>
#include <vector>

#include "platform/software_window.h"

namespace platform::headless {

class HeadlessPlatform;
class HeadlessTextPanel;

class HeadlessWindow : public SoftwareWindow {
 public:
  HeadlessWindow(HeadlessPlatform& desktop, const WindowStyle& style);
  ~HeadlessWindow() override;
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  void SetParent(Window* parent) override;
  void BringToFront() override;
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetTooltip(const std::string& text) override { tooltip_ = text; }
  void SetCursorShape(CursorShape shape) override { cursor_ = shape; }
  void SetMouseCapture(bool captured) override;
  int RunModal() override;

  // What tests look at.
  const std::string& Caption() const { return caption_; }
  const std::string& Tooltip() const { return tooltip_; }
  CursorShape Cursor() const { return cursor_; }
  bool Modal() const { return modal_; }
  // A paint request waits; hidden windows are not painted.
  bool PaintPending() const { return paintPending_ && visible_; }
  // The client image with the visible child windows and text panels drawn over it, as the
  // screen would show the window.
  gfx::Bitmap Snapshot() const;
  // The blocks of the client image that got new pixels, in order, since the last clear: what
  // a screen would have been sent.
  const std::vector<Rect>& ChangedBlocks() const { return changedBlocks_; }
  void ClearChangedBlocks() { changedBlocks_.clear(); }

  // The user's doing.
  void SimulateMouseDown(MouseButton button, int x, int y);
  void SimulateMouseMove(int x, int y);
  void SimulateMouseUp(MouseButton button, int x, int y);
  void SimulateKeyDown(int keyCode);
  void SimulateMenuKey();
  void SimulateActivate();
  // The close box: the close handler, then the window hides; the main window ends the message
  // loop, a modal window its modal loop.
  void SimulateClose() { Close(); }

  // Runs the paint handler if a paint request is pending; true when it ran.
  bool DeliverPaint();

  void AttachPanel(HeadlessTextPanel* panel) { panels_.push_back(panel); }
  void DetachPanel(HeadlessTextPanel* panel);

 private:
  void QuitMessageLoop() override;
  void ClientImageChanged(const Rect& block) override { changedBlocks_.push_back(block); }

  HeadlessPlatform& desktop_;
  std::string caption_;
  std::string tooltip_;
  CursorShape cursor_ = CursorShape::Arrow;
  std::vector<HeadlessTextPanel*> panels_;
  std::vector<Rect> changedBlocks_;
};

}  // namespace platform::headless
