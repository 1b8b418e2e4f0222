/*
 * Runs the player from loading the card to the closing of its window. The full-screen option is
 * applied before the window is shown, and the animations are released only after the sound has
 * been started.
 */
#include "app/player.h"

#include <memory>

#include "app/lumetta.h"
#include "platform/shared_instances.h"
#include "view/error_box.h"

namespace app {
namespace {

char UpperCaseAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithOption(const std::string& argument) {
  return argument.size() >= 3 && argument[0] == '/' && UpperCaseAscii(argument[1]) == 'F' &&
         argument[2] == ':';
}

}  // namespace

std::optional<bool> FullScreenOption(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    // "/F:1" gives true, "/f:0" and a bare "/F:" give false; the size test keeps index 3 within
    // the argument.
    if (StartsWithOption(argument)) return argument.size() >= 4 && argument[3] == '1';
  }
  return std::nullopt;
}

int RunPlayer(platform::Platform& platform, const std::function<void(TLumettaV2&)>& beforeLoop) {
  platform::SetSharedPlatform(&platform);
  std::unique_ptr<TLumettaV2> card;
  bool loaded = false;
  try {
    card = std::make_unique<TLumettaV2>(platform);
    loaded = card->LoadOwnCard();
    if (loaded) {
      if (std::optional<bool> fullScreen = FullScreenOption(platform.CommandLineArguments())) {
        card->SetFullScreen(*fullScreen);
      }
      card->ShowCardWindow(true);
      // A sound that fails to start is reported, and the card runs on without it.
      if (!card->StartSound()) card->ShowError();
      card->SetAnimationStopped(false);
      if (beforeLoop) beforeLoop(*card);
    } else {
      card->ShowError();
    }
  } catch (...) {
    view::FatalOutOfMemory(platform);
  }
  if (!loaded) {
    platform::ReleaseSharedInstances();
    platform.EndProgram(kLoadFailedStatus);
  }
  platform.RunMessageLoop();
  // The card goes first, because its destructor still deletes temporary files through the
  // platform.
  card.reset();
  platform::ReleaseSharedInstances();
  platform::SetSharedPlatform(nullptr);
  return kExitStatus;
}

}  // namespace app
