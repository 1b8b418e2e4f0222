/*
 * Turns each backslash into a slash and changes nothing else: "a\b" becomes "a/b".
 */
#include "platform/headless/native_path.h"

#include <algorithm>

namespace platform::headless {

std::string NativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

}  // namespace platform::headless
