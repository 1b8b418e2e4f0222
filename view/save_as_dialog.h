// The Save As dialog through which a copy of the card gets its name.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace view {

inline constexpr std::string_view kSaveAsTitle = "Save As";

// Shows the dialog titled "Save As" (translated) in the initial folder (the folder part of
// fileName when empty), proposing fileName's name without folder and extension. filter holds
// description and pattern pairs separated by "|"; a typed name without an extension gets
// defaultExtension. True when the user confirmed a name: fileName and filterIndex then hold
// the choice; otherwise both stay as they were.
bool SaveAsDialog(platform::Platform& platform, platform::Window* owner, const std::string& defaultExtension,
                  const std::string& filter, const std::string& initialFolder,
                  std::string& fileName, int& filterIndex);

}  // namespace view
