// Frees an object and clears the reference to it; a window is hidden and taken off its parent
// first, so that it never shows half torn down.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/window.h"

namespace platform {

template <class T>
void ReleaseObject(std::unique_ptr<T>& object) {
  if (!object) return;
  if constexpr (std::is_polymorphic_v<T>) {
    if (auto* window = dynamic_cast<Window*>(object.get())) {
      try {
        window->SetVisible(false);
        window->SetParent(nullptr);
      } catch (...) {
        // It is freed all the same.
      }
    }
  }
  object.reset();
}

}  // namespace platform
