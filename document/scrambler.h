// The keyed byte scrambler that keeps the card message and the language file from standing
// readable in a file. It hides text from a casual look; it is not encryption.
#pragma once

#include <string_view>

#include "document/byte_stream.h"

namespace document {

enum class ScrambleMode : int {
  Add = 0,       // stores a text
  Subtract = 1,  // reads a stored text back
};

// Stored texts can only be read back with the key that wrote them: these values never change.
inline constexpr std::string_view kDefaultScrambleKey = "NDoNifcTgv";
inline constexpr std::string_view kMessageScrambleKey =
    R"key(sA[|Ej)3L@H]\5y>(BV9N`Ga#WCenuOYci8/Q?'pt%UJf*7<zMDZq_F+v;d$wgS2bTr0"=4hkK6:Xl{R1mo}&I-!.~x^,P)key";

// Shifts byte j of the text by key byte j modulo the key length, modulo 256. An empty key
// means the default key.
Bytes Scramble(std::string_view text, std::string_view key, ScrambleMode mode);

}  // namespace document
