// Plain screen geometry shared by the platform interfaces. Rectangles are gfx::Rect (right and
// bottom exclusive), in whatever coordinates the call names.
#pragma once

#include "gfx/rect.h"

namespace platform {

using gfx::Rect;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace platform
