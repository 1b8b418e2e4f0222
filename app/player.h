// The card player's run from start to end over a desktop. The Windows entry point makes the
// Win32 desktop and calls RunPlayer with it; everything else happens here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace app {

// The "/F:" option: the first argument that starts with it, in any letter case, decides; its
// fourth character "1" asks for full screen, anything else (or nothing) for a window. Nothing
// when no argument has the option.
std::optional<bool> FullScreenOption(const std::vector<std::string>& arguments);

// Builds the card from the program's own file, shows it (full screen or windowed as the card
// or "/F:" says), starts its sound and animations and runs the message loop. A card that does
// not load shows its error and ends the program without a window; an error nobody expected
// ends it with "Out of memory". Returns the exit status once the card window was closed.
// beforeLoop, when given, runs with the started card just before the message loop.
class TLumettaV2;
int RunPlayer(platform::Platform& platform, const std::function<void(TLumettaV2&)>& beforeLoop = {});

}  // namespace app
