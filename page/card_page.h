// The card page: one HTML file that plays a card in a browser. It is made from the page shell
// the web build writes (markup, style, the host script and the engine, with placeholders for the
// card) by filling in the card file's bytes and, when given, a language file's.
#pragma once

#include <string>
#include <string_view>

#include "document/zlib_stream.h"
#include "platform/file_system.h"

namespace card_page {

inline constexpr char kPageShellName[] = "vellumio-page.html";
// Names the page shell where none is beside the tool (the tests of a build tree use it).
inline constexpr char kPageShellVariable[] = "VELLUMIO_PAGE_SHELL";

struct CardPageParts {
  std::string cardName;  // the card's file name, which "Send To Desktop..." proposes
  std::string card;      // the card file's bytes
  std::string language;  // a language file's bytes, or empty
  std::string sound;     // the card's MIDI or WMA sound as MP3, for the browser; or empty
  // How hard the card is packed: a page that is never sent (the designer's preview) is written
  // sooner unpacked.
  document::CompressionLevel packing = document::CompressionLevel::Best;
};

// The page with its placeholders filled. False with a reason when the shell lacks one of them.
bool MakeCardPage(std::string_view shell, const CardPageParts& parts, std::string& page, std::string& error);

// A file the build puts beside the tool, else the one the variable names (when given and set).
bool ReadBesideTool(platform::FileSystem& files, const std::string& name, const char* variable, std::string& bytes);

// The page shell: beside the tool, where scripts/web-page puts it, else the file that
// VELLUMIO_PAGE_SHELL names. False with a reason that says how to build it.
bool ReadPageShell(platform::FileSystem& files, std::string& shell, std::string& error);

// A file name the page can carry and offer as a download: ASCII letters, digits and ". _-()",
// others replaced by "_".
std::string PageSafeFileName(std::string_view name);

std::string Base64(std::string_view bytes);

// The card file a card page carries; the file itself when it is not a card page. False with
// error set when the page's card is damaged.
bool CardFileOfPage(std::string_view file, std::string& card, std::string& error);

}  // namespace card_page
