// Translate: every fixed text passes through it just before it is shown.
//
// The text is taken line by line (a line ends at CR, LF or CR LF; the lines come back joined
// by CR LF). Each line is looked up without its tail of spaces, commas and full stops and
// without its accelerator "&"; the tail is put back after the translation, and the "&" goes
// before the first letter of the translation that matches the accelerator letter in either
// case (none when there is no such letter). So "About..." is looked up as "About", and "E&xit"
// as "Exit".
#pragma once

#include <string>
#include <string_view>

#include "i18n/language.h"

namespace i18n {

// Through the given table; a null table translates nothing but still joins lines by CR LF.
std::string TranslateWith(const TLanguage* table, std::string_view text);

// Through the process's language table, which is made and read from the language file on the
// first call (see platform/shared_instances.h).
std::string Translate(std::string_view text);

// The process's language table; null when it could not be made.
TLanguage* Language();
// Part of the ordered release of the shared instances.
void ReleaseLanguage();

}  // namespace i18n
