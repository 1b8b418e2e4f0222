// The presentation's operations end quietly on an error: the window keeps what it showed and
// the message loop goes on.
#pragma once

#include <exception>

namespace view {

template <class Body>
void Guarded(Body body) {
  try {
    body();
  } catch (const std::exception&) {
  }
}

}  // namespace view
