// A headless desktop whose special folders lie in a scratch folder, installed as the shared
// platform for one test; the shared instances are released afterwards.
#pragma once

#include "platform/headless/headless_platform.h"
#include "platform/shared_instances.h"
#include "tests/platform/platform_test_files.h"

namespace platform::headless {

template <class Desktop = HeadlessPlatform>
class SharedDesktop {
 public:
  SharedDesktop() {
    desktop.HeadlessShellServices().SetFolderRoot(folder.Path());
    SetSharedPlatform(&desktop);
  }
  ~SharedDesktop() {
    ReleaseSharedInstances();
    SetSharedPlatform(nullptr);
  }
  SharedDesktop(const SharedDesktop&) = delete;
  SharedDesktop& operator=(const SharedDesktop&) = delete;

  ScratchFolder folder;
  Desktop desktop;
};

}  // namespace platform::headless
