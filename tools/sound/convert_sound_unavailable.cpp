// The build without the converters' libraries (the Windows build of the tool): the page keeps
// a MIDI or WMA sound as one the device cannot play.
#include "tools/sound/sound_conversion.h"

namespace tools {

bool ConvertSoundForPage(const document::Bytes&, uint8_t, ConvertedSound&, std::string& error,
                         double) {
  error = "this build of vellumio-card cannot convert MIDI or WMA sounds";
  return false;
}

}  // namespace tools
