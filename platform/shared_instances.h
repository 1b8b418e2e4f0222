// The shared single instances: the about screen, the general helper, the language table and
// the zip handler each exist at most once per process, made by their accessors on first use
// and released together at program end in that fixed order.
//
// An accessor registers its release function when it makes its instance:
//
//   TLanguage* Language() {
//     if (!table) { table = ...; platform::RegisterSharedRelease(SharedInstance::Language, ReleaseLanguage); }
//     return table.get();
//   }
#pragma once

#include "platform/platform.h"

namespace platform {

// In release order.
enum class SharedInstance { AboutScreen, General, Language, ZipHandler };

// The desktop the shared instances work with (the language table finds its file through it).
// The entry point sets it before anything else; without one the instances that need a desktop
// are not made (the language table then stays English).
void SetSharedPlatform(Platform* platform);
Platform* SharedPlatform();

void RegisterSharedRelease(SharedInstance instance, void (*release)());

// Releases every instance in the fixed order; an error in one release stops none of the others.
// The entry point runs it at program end; the next use of an accessor makes a fresh instance.
void ReleaseSharedInstances();

}  // namespace platform
