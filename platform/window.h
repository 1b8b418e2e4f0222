// A top-level or child window of the desktop: the card window, the black full-screen backdrop
// and the about window are all made from this.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "gfx/bitmap.h"
#include "platform/geometry.h"

namespace platform {

enum class WindowKind {
  Borderless,  // no caption, no border, no scroll bars (a popup window)
  Dialog,      // single-line border, caption, only the system menu icon (close box)
};

struct WindowStyle {
  WindowKind kind = WindowKind::Borderless;
  // The application's main window: closing it ends the message loop, and it owns dialogs
  // and message boxes.
  bool mainWindow = false;
  std::string caption;
  // Fill of the client image until something is presented (the backdrop is black).
  gfx::Colour background = 0xFFFFFF;
};

enum class MouseButton { Left, Right, Middle };

enum class CursorShape {
  Arrow,       // the system arrow
  Hand,        // the system pointing hand
  CardCursor,  // slot 21 of the application's cursor table (see Platform::LoadCardCursor)
};

// Virtual-key codes passed to keyDown are the system's (Esc is 27).
constexpr int kKeyEscape = 27;
constexpr int kKeyF11 = 0x7A;

// Event handlers; any may be left empty. They run on the main thread, inside the message loop
// (or a modal loop), and must not throw.
struct WindowHandlers {
  // A paint request. The handler may Present() new pixels; afterwards the backend shows the
  // window's client image.
  std::function<void()> paint;
  // Client coordinates; while the mouse is captured they may lie outside the client area.
  std::function<void(MouseButton, int x, int y)> mouseDown;
  std::function<void(int x, int y)> mouseMove;
  std::function<void(MouseButton, int x, int y)> mouseUp;
  // A close request (close box, Alt+F4). After the handler the window is hidden; closing the
  // main window ends the message loop, closing a modal window ends its modal loop with
  // kModalCancel.
  std::function<void()> close;
  std::function<void(int keyCode)> keyDown;
  // The keyboard asks for the window's context menu (the menu key, Shift+F10).
  std::function<void()> menuKey;
  // The window became the active window.
  std::function<void()> activate;
};

constexpr int kModalCancel = 2;

class Window {
 public:
  virtual ~Window() = default;

  WindowHandlers& Handlers() { return handlers_; }

  // Outer bounds: in screen coordinates for a top-level window, in the parent's client
  // coordinates for a child.
  virtual void SetBounds(const Rect& bounds) = 0;
  virtual Rect Bounds() const = 0;
  virtual Size ClientSize() const = 0;
  // Outer size minus client size (0 × 0 for a borderless window).
  virtual Size FrameExtent() const = 0;

  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;

  // Makes this window a child of another (parent given) or a top-level window again (nullptr).
  // Left and top stay as numbers, so they change meaning with the parent.
  virtual void SetParent(Window* parent) = 0;
  virtual Window* Parent() const = 0;
  virtual void BringToFront() = 0;

  virtual void SetCaption(const std::string& caption) = 0;
  // Tooltip shown while the mouse rests over the window; empty for none.
  virtual void SetTooltip(const std::string& text) = 0;
  virtual void SetCursorShape(CursorShape shape) = 0;
  // While captured, all mouse events go to this window, wherever the mouse is.
  virtual void SetMouseCapture(bool captured) = 0;

  // Copies the blocks parts of the image (in the image's coordinates) into the window's client
  // image, the image's top-left corner at (x, y), clipped to the client area, and gets what
  // that changed onto the screen. The client image persists: paint requests show it again.
  // Calling this from the paint handler does not cause another paint request.
  virtual void PresentParts(const gfx::Bitmap& image, int x, int y, std::span<const Rect> parts) = 0;
  void PresentPart(const gfx::Bitmap& image, int x, int y, const Rect& part) { PresentParts(image, x, y, {&part, 1}); }
  // The whole image at (x, y).
  void Present(const gfx::Bitmap& image, int x, int y) { PresentPart(image, x, y, {0, 0, image.Width(), image.Height()}); }
  // Asks for a paint request.
  virtual void Invalidate() = 0;

  // Shows the window and runs a modal loop (other windows of the program disabled) until
  // EndModal; returns the value passed to EndModal.
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;

 protected:
  WindowHandlers handlers_;
};

}  // namespace platform
