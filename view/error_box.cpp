#include "view/error_box.h"

#include <cstdlib>

#include "i18n/translation.h"
#include "platform/shared_instances.h"

namespace view {

void ShowErrorBox(platform::Platform& platform, std::string_view message) {
  try {
    platform.Dialogs().ShowMessage(nullptr, i18n::Translate(kErrorCaption), i18n::Translate(message),
                                   platform::MessageIcon::Error);
  } catch (...) {
    // No box can be shown: there is nobody left to tell.
  }
}

void FatalOutOfMemory(platform::Platform& platform) {
  ShowErrorBox(platform, kOutOfMemory);
  platform::ReleaseSharedInstances();
  platform.EndProgram(kFatalExitCode);
  // EndProgram never returns, but the compiler cannot tell through the virtual call.
  std::abort();
}

}  // namespace view
