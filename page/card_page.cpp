/*
 * Builds a card page from a shell and gets the card back out of one. MakeCardPage packs the card,
 * turns card, language and sound into base64 and fills the shell's placeholders in one forward
 * pass. CardFileOfPage undoes this for the card alone: it finds the element marked by kCardData,
 * decodes its content and unpacks it. ReadPageShell obtains the shell through ReadBesideTool. No
 * state is kept between calls.
 */
#include "page/card_page.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <array>
#include <climits>
#include <cstdlib>

#include "document/zip_handler.h"
#include "platform/card_files.h"

namespace card_page {
namespace {

struct Placeholder {
  std::string_view name;
  std::string value;
};

// Works character by character, so the "&" of an entity just written is not escaped again.
// Apostrophes pass unchanged: the result suits text and double-quoted attributes, not
// single-quoted ones.
std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Cuts at the last dot, so "a.b.exe" gives "a.b"; a name without a dot comes back whole.
std::string StemOf(std::string_view name) { return std::string(name.substr(0, name.rfind('.'))); }

std::string ToolFolder() {
#ifdef _WIN32
  return {};
#else
  std::array<char, PATH_MAX> path{};
  // The link's text comes without a closing zero, so its length must be taken from the result.
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  const std::string tool(path.data(), static_cast<size_t>(length));
  // The slash is kept, so a file name can be appended directly.
  return tool.substr(0, tool.rfind('/') + 1);
#endif
}

constexpr std::string_view kCardData = "id=\"card-data\"";

// Standard base64, white space skipped; false at any other character.
bool DecodeBase64(std::string_view text, std::string& bytes) {
  bytes.clear();
  bytes.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    else return false;
    // Bits collect in group until a byte is complete. For "TW" the values 19 and 22 make 1238 with
    // 12 bits; shifting right by 4 gives 77, "M", and 4 bits wait for the next character. Older
    // bits stay above and are masked off. Bits left over at the end are dropped, so padding needs
    // no counting.
    group = (group << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return true;
}

}  // namespace

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    // The casts to uint8_t keep bytes above 127 from being sign-extended into the rest of the
    // group. A last group of one byte, "M" (77), gives the digits 19 and 16 and two pads: "TQ==".
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<uint8_t>(bytes[i + 2]);
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    text += left > 1 ? kDigits[group >> 6 & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

bool CardFileOfPage(std::string_view file, std::string& card, std::string& error) {
  const size_t marker = file.find(kCardData);
  // Both signs are required: the marker's text alone could also occur inside an ordinary card
  // file, which must come back unchanged.
  if (!file.starts_with("<!DOCTYPE html") || marker == std::string_view::npos) {
    card = std::string(file);
    return true;
  }
  const size_t start = file.find('>', marker);
  const size_t end = file.find("</script>", marker);
  std::string packed;
  // The content runs from the end of the opening tag to the closing tag. The order check comes
  // before the subtraction, which would wrap around if the closing tag stood first.
  if (start == std::string_view::npos || end == std::string_view::npos || end < start ||
      !DecodeBase64(file.substr(start + 1, end - start - 1), packed)) {
    error = "the page's card is damaged";
    return false;
  }
  try {
    document::MemoryStream stream(packed);
    card = document::UnpackPayload(stream);
  } catch (const std::exception&) {
    error = "the page's card is damaged";
    return false;
  }
  return true;
}

// Works on bytes, so a two-byte UTF-8 letter becomes two underscores. An empty name becomes
// "card.exe", so the result is never empty.
std::string PageSafeFileName(std::string_view name) {
  std::string safe;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == ' ' || c == '_' || c == '-' || c == '(' || c == ')';
    safe += plain ? c : '_';
  }
  return safe.empty() ? "card.exe" : safe;
}

bool MakeCardPage(std::string_view shell, const CardPageParts& parts, std::string& page, std::string& error) {
  // The title and the card name both come from the cleaned name, so they agree.
  const std::string name = PageSafeFileName(parts.cardName);
  // The card is packed in zlib's format, which the page unpacks with the browser's
  // DecompressionStream("deflate"): most of a full card is its player part, which packs to less
  // than half, and the page is read and decoded that much sooner.
  std::string packedCard;
  try {
    packedCard = document::PackPayload(parts.card, parts.packing);
  } catch (const std::exception&) {
    error = "the card could not be packed for the page";
    return false;
  }
  // In the order they stand in the shell. The shell's engine is in base64, which has no "@", so
  // only the shell's own placeholders are found.
  const std::array<Placeholder, 5> placeholders = {
      Placeholder{"@TITLE@", HtmlEscaped(StemOf(name))},
      Placeholder{"@CARD_NAME@", HtmlEscaped(name)},
      Placeholder{"@CARD_DATA@", Base64(packedCard)},
      Placeholder{"@LANGUAGE_DATA@", Base64(parts.language)},
      Placeholder{"@SOUND_DATA@", Base64(parts.sound)},
  };
  page.clear();
  // Base64 turns 3 bytes into 4 characters, hence the 4/3. This is only an estimate to save
  // reallocations; the page may still grow past it.
  page.reserve(shell.size() + (packedCard.size() + parts.language.size() + parts.sound.size()) * 4 / 3 +
               64);
  size_t from = 0;
  for (const Placeholder& placeholder : placeholders) {
    // Searching resumes behind the previous placeholder, so the array's order must match the
    // shell's: one that stands earlier than expected counts as missing. On that failure page
    // already holds the parts filled so far.
    const size_t at = shell.find(placeholder.name, from);
    if (at == std::string_view::npos) {
      error = "the page shell has no " + std::string(placeholder.name);
      return false;
    }
    page.append(shell.substr(from, at - from));
    page += placeholder.value;
    from = at + placeholder.name.size();
  }
  page.append(shell.substr(from));
  return true;
}

bool ReadBesideTool(platform::FileSystem& files, const std::string& name, const char* variable, std::string& bytes) {
  // A file that is there but unreadable also leads on to the variable, just like a missing one. An
  // empty variable counts as unset.
  if (platform::ReadWholeFile(files, ToolFolder() + name, bytes) == platform::FileReadResult::Read) return true;
  const char* named = variable ? std::getenv(variable) : nullptr;
  return named && *named && platform::ReadWholeFile(files, named, bytes) == platform::FileReadResult::Read;
}

bool ReadPageShell(platform::FileSystem& files, std::string& shell, std::string& error) {
  if (ReadBesideTool(files, kPageShellName, kPageShellVariable, shell)) return true;
  error = std::string("the card page's engine (") + kPageShellName +
          ") is not beside the tool: build it with scripts/web-page";
  return false;
}

}  // namespace card_page
