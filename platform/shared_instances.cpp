#include "platform/shared_instances.h"

#include <array>

#include "document/zip_handler.h"

namespace platform {
namespace {

Platform* sharedPlatform = nullptr;

// The zip handler's accessor lives below the platform and cannot register itself; releasing a
// zip handler that was never made does nothing.
std::array<void (*)(), 4> releases = {nullptr, nullptr, nullptr, document::ReleaseZipHandler};

}  // namespace

void SetSharedPlatform(Platform* platform) { sharedPlatform = platform; }

Platform* SharedPlatform() { return sharedPlatform; }

void RegisterSharedRelease(SharedInstance instance, void (*release)()) {
  releases[static_cast<size_t>(instance)] = release;
}

void ReleaseSharedInstances() {
  for (void (*release)() : releases) {
    if (!release) continue;
    try {
      release();
    } catch (...) {
      // Program end: nothing left to tell.
    }
  }
}

}  // namespace platform
