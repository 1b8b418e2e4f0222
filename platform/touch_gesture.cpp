/*
 * Turns one finger's touches into mouse calls by stepping through the states None, Waiting,
 * Dragging and Held. No button goes down until the gesture is decided, so the caller must keep
 * polling UntilHeld and RunDue while a finger rests.
 */
#include "platform/touch_gesture.h"

namespace platform {

void TouchGesture::Down(int window, int x, int y, uint32_t now) {
  state_ = State::Waiting;
  window_ = window;
  startX_ = x;
  startY_ = y;
  downAt_ = now;
}

void TouchGesture::Move(int x, int y) {
  if (state_ == State::Waiting) {
    const int dx = x - startX_, dy = y - startY_;
    if (dx * dx + dy * dy < kSlop * kSlop) return;
    state_ = State::Dragging;
    // The press goes to the starting point, so the drag covers the whole way.
    mouse_.down(window_, MouseButton::Left, startX_, startY_);
  }
  if (state_ == State::Dragging) mouse_.move(window_, x, y);
}

void TouchGesture::Up(int x, int y) {
  const State state = state_;
  state_ = State::None;
  if (state == State::Waiting) mouse_.down(window_, MouseButton::Left, startX_, startY_);
  if (state == State::Waiting || state == State::Dragging) mouse_.up(window_, MouseButton::Left, x, y);
}

int64_t TouchGesture::UntilHeld(uint32_t now) const {
  if (state_ != State::Waiting) return -1;
  // Unsigned subtraction survives the clock's wrap: down at 1000, now 1200 leaves 300.
  const int64_t left = static_cast<int64_t>(kHoldMilliseconds) - static_cast<int32_t>(now - downAt_);
  return left > 0 ? left : 0;
}

void TouchGesture::RunDue(uint32_t now) {
  if (UntilHeld(now) != 0) return;
  state_ = State::Held;
  mouse_.down(window_, MouseButton::Right, startX_, startY_);
  mouse_.up(window_, MouseButton::Right, startX_, startY_);
}

}  // namespace platform
