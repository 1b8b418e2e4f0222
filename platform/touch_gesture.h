// A finger on a window becomes the mouse the card knows: a tap is a click, a finger that moves
// drags with the left button, and a finger held still is the right button (the card's menu),
// as a touch screen does it on the desktop. Backends whose system hands over raw touches use it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window.h"

namespace platform {

class TouchGesture {
 public:
  // How the gesture reaches the window under the finger.
  struct Mouse {
    std::function<void(int window, MouseButton, int x, int y)> down;
    std::function<void(int window, int x, int y)> move;
    std::function<void(int window, MouseButton, int x, int y)> up;
  };
  static constexpr uint32_t kHoldMilliseconds = 500;
  // Client pixels a finger may wander before it counts as moving.
  static constexpr int kSlop = 8;

  explicit TouchGesture(Mouse mouse) : mouse_(std::move(mouse)) {}

  void Down(int window, int x, int y, uint32_t now);
  void Move(int x, int y);
  void Up(int x, int y);
  // Milliseconds before a finger held still becomes the right button; -1 when none is waiting.
  int64_t UntilHeld(uint32_t now) const;
  // Presses the right button once the finger has been held long enough.
  void RunDue(uint32_t now);

 private:
  enum class State { None, Waiting, Dragging, Held };

  Mouse mouse_;
  State state_ = State::None;
  int window_ = 0;
  int startX_ = 0, startY_ = 0;
  uint32_t downAt_ = 0;
};

}  // namespace platform
