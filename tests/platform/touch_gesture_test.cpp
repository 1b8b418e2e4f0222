// A finger as the card's mouse: tap, drag and hold.
#include "platform/touch_gesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// The three callbacks write what the gesture reports into one list, for example "3 left down
// 10,20", so a single comparison covers order, window, button and position.
class TouchGestureTest : public testing::Test {
 protected:
  static std::string Name(MouseButton button) { return button == MouseButton::Right ? "right" : "left"; }
  TouchGesture touch{{
      [this](int window, MouseButton button, int x, int y) {
        events.push_back(std::to_string(window) + " " + Name(button) + " down " + std::to_string(x) + "," +
                         std::to_string(y));
      },
      [this](int window, int x, int y) {
        events.push_back(std::to_string(window) + " move " + std::to_string(x) + "," + std::to_string(y));
      },
      [this](int window, MouseButton button, int x, int y) {
        events.push_back(std::to_string(window) + " " + Name(button) + " up " + std::to_string(x) + "," +
                         std::to_string(y));
      },
  }};
  std::vector<std::string> events;
};

TEST_F(TouchGestureTest, ATapIsALeftClickWhereTheFingerWent) {
  touch.Down(3, 10, 20, 1000);
  touch.Move(12, 22);  // within the slop: still a tap
  touch.Up(12, 22);
  EXPECT_EQ(events, (std::vector<std::string>{"3 left down 10,20", "3 left up 12,22"}));
  // With no finger down there is nothing to wait for, which is reported as -1.
  EXPECT_EQ(touch.UntilHeld(5000), -1);
}

TEST_F(TouchGestureTest, AFingerThatMovesDragsFromWhereItWentDown) {
  touch.Down(3, 10, 20, 1000);
  touch.Move(30, 20);
  touch.Move(40, 25);
  // This is 1000 after the finger went down, well past the hold time, but the drag has already
  // begun.
  touch.RunDue(2000);  // moving, never held
  touch.Up(41, 25);
  EXPECT_EQ(events, (std::vector<std::string>{"3 left down 10,20", "3 move 30,20", "3 move 40,25",
                                              "3 left up 41,25"}));
}

TEST_F(TouchGestureTest, AFingerHeldStillIsTheRightButtonOnce) {
  touch.Down(3, 10, 20, 1000);
  // The hold time is 500: down at 1000 is due at 1500, so 400 remain at 1100.
  EXPECT_EQ(touch.UntilHeld(1100), 400);
  touch.RunDue(1499);
  // Down alone reports nothing, because the press may still become either button.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(touch.UntilHeld(1500), 0);
  touch.RunDue(1500);
  touch.RunDue(1600);
  // The right click was completed at the starting point, so the later move and lift add no events.
  touch.Move(60, 60);
  touch.Up(60, 60);
  EXPECT_EQ(events, (std::vector<std::string>{"3 right down 10,20", "3 right up 10,20"}));
}

}  // namespace
}  // namespace platform
