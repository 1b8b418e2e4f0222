// Converting an outside sound for the card page: never a crash, a hang or a runaway. The first
// byte chooses MIDI or WMA, the rest is the sound. Songs are capped at 20 seconds here so that
// each run stays quick; the cap itself is what is under test, not its value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/card_document.h"
#include "tools/sound/sound_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  constexpr double kMaxSeconds = 20;
  const uint8_t soundType = data[0] % 2 ? document::kWma : document::kMidi;
  const std::string sound(reinterpret_cast<const char*>(data + 1), size - 1);
  tools::ConvertedSound converted;
  std::string error;
  if (tools::ConvertSoundForPage(sound, soundType, converted, error, kMaxSeconds)) {
    // The faded release follows the last note, and MP3 frames round the length up.
    if (converted.mp3.empty() || converted.seconds > kMaxSeconds + 1) std::abort();
  } else if (error.empty() || !converted.mp3.empty()) {
    std::abort();
  }
  return 0;
}
