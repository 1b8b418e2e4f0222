/*
 * Decides whether a card's sound needs an MP3 for the page and reports the outcome. A failed
 * conversion is only a warning: the caller gets empty bytes, the same answer as for a sound that
 * needs none.
 */
#include "tools/sound/sound_conversion.h"

#include <cstdio>

#include "document/card_document.h"

namespace tools {

bool NeedsConversionForPage(uint8_t soundType) {
  return soundType == document::kMidi || soundType == document::kWma;
}

std::string DescribeConversion(uint8_t soundType, const ConvertedSound& converted) {
  char text[120];
  // The size is rounded up to whole KB: 1025 bytes count as 2 KB.
  std::snprintf(text, sizeof text, "%s sound converted to MP3: %.1f s, %zu KB",
                soundType == document::kMidi ? "MIDI" : "WMA", converted.seconds,
                (converted.mp3.size() + 1023) / 1024);
  return text;
}

document::Bytes SoundForPage(uint8_t soundType, const document::Bytes& sound, std::ostream& out,
                             std::ostream& err) {
  if (sound.empty() || !NeedsConversionForPage(soundType)) return {};
  ConvertedSound converted;
  std::string error;
  if (!ConvertSoundForPage(sound, soundType, converted, error)) {
    err << "vellumio-card: warning: " << error
        << "; the page keeps it as a sound the browser cannot play\n";
    return {};
  }
  out << DescribeConversion(soundType, converted) << "\n";
  return std::move(converted.mp3);
}

}  // namespace tools
