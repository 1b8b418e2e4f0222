#include "tools/making/card_source_reading.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>

#include "animation/group.h"
#include "base/windows_1252.h"
#include "document/byte_stream.h"
#include "document/card_block.h"
#include "document/zip_handler.h"
#include "tools/making/card_media.h"
#include "tools/making/tool_animations.h"

namespace making {
namespace {

using Json = nlohmann::ordered_json;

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
    group = (group << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return true;
}

std::string ColourText(int32_t colour) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return text.data();
}

// An ANI cursor is a RIFF file; every other cursor the card can hold is a .cur.
std::string CursorName(const std::string& cursor) {
  return cursor.starts_with("RIFF") ? "cursor.ani" : "cursor.cur";
}

void AddMedia(const document::CardDocument& card, CardSource& source, Json& manifest) {
  auto add = [&](const char* key, const std::string& name, const std::string& bytes) {
    manifest[key] = name;
    source.files[name] = bytes;
  };
  if (std::string extension = PictureExtension(card.Picture()); !extension.empty()) {
    add("picture", "picture" + extension, card.Picture().ImageFile());
  }
  if (std::string extension = PictureExtension(card.AboutPicture()); !extension.empty()) {
    add("about", "about" + extension, card.AboutPicture().ImageFile());
  }
  if (card.HasSound()) add("sound", "sound" + SoundExtension(card.pSoundType()), card.SoundBytes());
  if (!card.CursorBytes().empty()) add("cursor", CursorName(card.CursorBytes()), card.CursorBytes());
}

void AddSettings(const document::CardDocument& card, Json& manifest) {
  manifest["message"] = base::Windows1252ToUtf8(card.MessageText());
  manifest["link"] = base::Windows1252ToUtf8(card.pLink());
  manifest["linkColor"] = ColourText(card.pLinkColor());
  manifest["size"] = card.pSize();
  manifest["color"] = ColourText(card.pColor());
  manifest["shade"] = card.pShade();
  manifest["split"] = card.pSplit();
  manifest["swapColor"] = card.pSwapColor();
  // Bands up to the last one that shows; those after it are absent.
  const auto& bands = card.Bands().Bands();
  size_t used = bands.size();
  while (used > 0 && bands[used - 1].Width == 0) --used;
  Json list = Json::array();
  for (size_t i = 0; i < used; ++i) {
    list.push_back({{"inner", ColourText(bands[i].InnerColor)},
                    {"outer", ColourText(bands[i].OuterColor)},
                    {"width", bands[i].Width}});
  }
  manifest["bands"] = list;
  manifest["messageVisible"] = card.pMessageVisible();
  manifest["messageColor"] = ColourText(card.pMessageColor());
  manifest["messageBkColor"] = ColourText(card.pMessageBkColor());
  manifest["messageBorder"] = card.pMessageBorder();
  manifest["fullScreen"] = card.FullScreen();
}

void AddAnimations(const animation::TSAG& group, CardSource& source, Json& manifest) {
  Json strips = Json::array();
  for (int32_t i = 0; i <= group.StripHigh(); ++i) {
    const animation::TSAN& strip = *group.Strip(i);
    const std::string name = "strips/" + std::to_string(i) + ".bmp";
    document::MemoryStream packed(strip.pI());
    source.files[name] = document::UnpackPayload(packed);
    strips.push_back({{"image", name}, {"frameWidth", strip.pW()}, {"frameDelay", strip.pD()},
                      {"transparent", strip.pT()}, {"flipV", strip.pFV()}, {"flipH", strip.pFH()},
                      {"flash", strip.pF()}, {"speedH", strip.pSH()}, {"speedV", strip.pSV()}});
  }
  Json effects = Json::array();
  for (int32_t i = 0; i <= group.EffectHigh(); ++i) {
    const animation::TEffectRecord& effect = group.Effect(i);
    if (!effect.Active) continue;
    effects.push_back({{"strip", effect.StripIndex}, {"x", effect.X}, {"y", effect.Y},
                       {"transparent", effect.Transparent}, {"flipV", effect.FlipV},
                       {"flipH", effect.FlipH}, {"delay", effect.Delay}, {"flash", effect.Flash},
                       {"speedH", effect.SpeedH}, {"speedV", effect.SpeedV}});
  }
  manifest["strips"] = strips;
  manifest["effects"] = effects;
}

}  // namespace

bool CardFileOfPage(std::string_view file, std::string& card, std::string& error) {
  const size_t marker = file.find(kCardData);
  if (!file.starts_with("<!DOCTYPE html") || marker == std::string_view::npos) {
    card = std::string(file);
    return true;
  }
  const size_t start = file.find('>', marker);
  const size_t end = file.find("</script>", marker);
  std::string packed;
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

bool ReadCardSource(std::string_view file, CardSource& source, std::string& error) {
  std::string cardFile;
  if (!CardFileOfPage(file, cardFile, error)) return false;
  ToolAnimations animations;
  document::CardDocument card(nullptr, &animations.Group());
  card.ResetCard();
  document::MemoryStream stream(std::move(cardFile));
  if (!document::LoadFromStream(card, stream)) {
    error = card.ErrorText();
    return false;
  }
  SourceOfCard(card, animations.Group(), source);
  return true;
}

void SourceOfCard(const document::CardDocument& card, const animation::TSAG& animations, CardSource& source) {
  source = {};
  Json manifest = Json::object();
  AddMedia(card, source, manifest);
  AddSettings(card, manifest);
  AddAnimations(animations, source, manifest);
  source.manifest = manifest.dump(2) + "\n";
}

}  // namespace making
