// Makes a card's MIDI or WMA sound playable in a browser, which plays neither: the sound
// becomes an MP3 for the card page. The card itself keeps its original sound.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "document/byte_stream.h"

namespace tools {

struct ConvertedSound {
  document::Bytes mp3;
  double seconds = 0;  // the MP3's playing time
};

// Longer sounds are refused rather than rendered: no greeting plays for ten minutes.
inline constexpr double kLongestConvertedSeconds = 600;

// Whether a sound of this pSoundType needs converting before a browser can play it.
bool NeedsConversionForPage(uint8_t soundType);

// Converts a MIDI or WMA sound into MP3. False with error set to a warning for the person
// making the page (a damaged file, one the decoder refuses, one longer than maxSeconds, or a
// build without the converters); the page then treats the sound as one the device cannot play.
bool ConvertSoundForPage(const document::Bytes& sound, uint8_t soundType,
                         ConvertedSound& converted, std::string& error,
                         double maxSeconds = kLongestConvertedSeconds);

// "MIDI sound converted to MP3: 12.3 s, 197 KB", for the tool's output.
std::string DescribeConversion(uint8_t soundType, const ConvertedSound& converted);

// The sound a page plays in place of the card's own when a browser cannot play that: the MIDI
// or WMA converted to MP3, which out is told about. Empty for other sounds, and, with a warning
// on err, for one that cannot be converted.
document::Bytes SoundForPage(uint8_t soundType, const document::Bytes& sound, std::ostream& out,
                             std::ostream& err);

}  // namespace tools
