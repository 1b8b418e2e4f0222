// The card page's entry point: the card file the page carries is handed to the desktop as the
// program's own file, held once and read in place (with the language file, when the page has
// one, where the player looks for it), and the player runs over the browser's desktop.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/animation_steps.h"
#include "app/player.h"
#include "document/card_block.h"
#include "i18n/language.h"
#include "platform/folders.h"
#include "platform/web/host.h"
#include "platform/web/web_platform.h"

namespace {

constexpr char kCardFolder[] = "/card/";

std::vector<uint8_t> HostBytes(int32_t size, void (*read)(uint8_t*)) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
  if (!bytes.empty()) read(bytes.data());
  return bytes;
}

std::string CardName() {
  std::string name(260, '\0');
  const int32_t length = host_card_name(name.data(), static_cast<int32_t>(name.size()));
  name.resize(static_cast<size_t>(std::clamp<int32_t>(length, 0, static_cast<int32_t>(name.size()))));
  return name.empty() ? "card.exe" : name;
}

// The card file is the program's own.
void PlaceCardFile(platform::web::WebPlatform& desktop) {
  std::vector<uint8_t> card = HostBytes(host_card_size(), host_card_bytes);
  const std::string path = kCardFolder + CardName();
  const std::string_view bytes(reinterpret_cast<const char*>(card.data()), card.size());
  desktop.SetHasPlayerPart(!document::PlayerPartOf(bytes).empty());
  desktop.Files().MakeFolder(kCardFolder);
  desktop.Files().HoldFile(path, std::move(card));
  desktop.SetExecutablePath(path);
}

void PlaceLanguageFile(platform::web::WebPlatform& desktop) {
  std::vector<uint8_t> language = HostBytes(host_language_size(), host_language_bytes);
  if (language.empty()) return;
  const std::string path = i18n::TLanguage::LanguageFileName(desktop);
  if (!path.empty()) desktop.Files().HoldFile(path, std::move(language));
}

}  // namespace

int main() {
  platform::web::WebPlatform desktop;
  PlaceCardFile(desktop);
  PlaceLanguageFile(desktop);
  desktop.SetPageSound(HostBytes(host_sound_size(), host_sound_bytes));

  std::function<void(app::TLumettaV2&)> beforeLoop;
  if (const double at = host_frozen_at(); at >= 0) {
    desktop.SetPauseAtFirstFrame(false);
    beforeLoop = [&desktop, at](app::TLumettaV2& started) {
      app::StepAnimationsTo(started, [&desktop](uint32_t now) { desktop.FreezeClock(now); },
                            static_cast<uint32_t>(at));
    };
  }
  return app::RunPlayer(desktop, beforeLoop);
}
