/*
 * Keeps a window's state in memory and passes simulated input to the handlers the program has set.
 * The constructor enters the window in the desktop's list; the destructor cuts the pointers that
 * panels and child windows hold to it and then takes it out. Paints wait until the desktop
 * delivers them, and RunModal runs its own loop until modalResult_ is set.
 */
#include "platform/headless/headless_window.h"

#include <algorithm>

#include "gfx/draw.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_text_panel.h"

namespace platform::headless {
namespace {

// A dialog window's thin frame of 3 pixels on each side and its 19-pixel caption.
constexpr Size kDialogFrame{6, 25};

}  // namespace

HeadlessWindow::HeadlessWindow(HeadlessPlatform& desktop, const WindowStyle& style)
    : SoftwareWindow(style, kDialogFrame, true), desktop_(desktop), caption_(style.caption) {
  desktop_.AddWindow(this);
}

HeadlessWindow::~HeadlessWindow() {
  for (HeadlessTextPanel* panel : panels_) panel->Orphan();
  for (HeadlessWindow* window : desktop_.Windows()) {
    if (window->parent_ == this) window->parent_ = nullptr;
  }
  desktop_.RemoveWindow(this);
}

void HeadlessWindow::SetParent(Window* parent) {
  parent_ = parent;
  // Losing its parent also ends a capture this window holds; moving to another parent does not.
  if (!parent && desktop_.CapturedWindow() == this) desktop_.SetCaptured(nullptr);
}

void HeadlessWindow::BringToFront() { desktop_.Raise(this); }

void HeadlessWindow::SetMouseCapture(bool captured) {
  if (captured) {
    desktop_.SetCaptured(this);
  } else if (desktop_.CapturedWindow() == this) {
    desktop_.SetCaptured(nullptr);
  }
}

gfx::Bitmap HeadlessWindow::Snapshot() const {
  gfx::Bitmap image = clientImage_;
  // The list runs from bottom to top, so later children cover earlier ones, and each brings its
  // own children and panels along.
  for (const HeadlessWindow* child : desktop_.Windows()) {
    if (child->parent_ == this && child->visible_) {
      gfx::DrawBitmap(image, child->bounds_.left, child->bounds_.top, child->Snapshot());
    }
  }
  for (const HeadlessTextPanel* panel : panels_) panel->RenderInto(image);
  return image;
}

int HeadlessWindow::RunModal() {
  modal_ = true;
  // A result left from an earlier run would end the loop at once.
  modalResult_.reset();
  SetVisible(true);
  BringToFront();
  SimulateActivate();
  // The script is taken even when activation has already set a result; it is then used up without
  // running.
  if (auto script = desktop_.TakeModalScript(); script && !modalResult_) script(*this);
  while (!modalResult_) {
    if (desktop_.HasPendingWork()) {
      desktop_.ProcessMessages();
    } else {
      // With nothing pending and no user to wait for, the close box is what ends the dialog.
      SimulateClose();
    }
  }
  modal_ = false;
  SetVisible(false);
  return *modalResult_;
}

bool HeadlessWindow::DeliverPaint() {
  if (!PaintPending()) return false;
  // Cleared before the handler runs, so that a repaint requested inside it stays pending for the
  // next round.
  paintPending_ = false;
  if (handlers_.paint) handlers_.paint();
  return true;
}

void HeadlessWindow::SimulateMouseDown(MouseButton button, int x, int y) {
  if (handlers_.mouseDown) handlers_.mouseDown(button, x, y);
}

void HeadlessWindow::SimulateMouseMove(int x, int y) {
  if (handlers_.mouseMove) handlers_.mouseMove(x, y);
}

void HeadlessWindow::SimulateMouseUp(MouseButton button, int x, int y) {
  if (handlers_.mouseUp) handlers_.mouseUp(button, x, y);
}

void HeadlessWindow::SimulateKeyDown(int keyCode) {
  if (handlers_.keyDown) handlers_.keyDown(keyCode);
}

void HeadlessWindow::SimulateMenuKey() {
  if (handlers_.menuKey) handlers_.menuKey();
}

void HeadlessWindow::SimulateActivate() {
  if (handlers_.activate) handlers_.activate();
}

void HeadlessWindow::QuitMessageLoop() { desktop_.Quit(); }

void HeadlessWindow::DetachPanel(HeadlessTextPanel* panel) {
  panels_.erase(std::remove(panels_.begin(), panels_.end(), panel), panels_.end());
}

}  // namespace platform::headless
