/*
 * Turns a loaded card into a JSON manifest and a map of named files. ReadCardSource finds the card
 * file in its input, loads it and hands the card, its animations and the player part to
 * SourceOfCard. There the three Add functions fill one manifest in turn, and those for media and
 * animations also put bytes into source.files under the very names they write to the manifest. The
 * manifest becomes text last, once all of them have run.
 */
#include "tools/making/card_source_reading.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>

#include "animation/group.h"
#include "base/windows_1252.h"
#include "document/byte_stream.h"
#include "document/card_block.h"
#include "document/zip_handler.h"
#include "page/card_page.h"
#include "tools/executables/card_icon.h"
#include "tools/icon_file.h"
#include "tools/making/card_media.h"
#include "tools/making/tool_animations.h"

namespace making {
namespace {

using Json = nlohmann::ordered_json;

std::string ColourText(int32_t colour) {
  std::array<char, 8> text{};
  // Red sits in the low byte, so 0xF0F8FF becomes "#FFF8F0". Seven characters and the closing null
  // fill the array exactly; bits above the lowest 24 are dropped.
  std::snprintf(text.data(), text.size(), "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return text.data();
}

// An ANI cursor is a RIFF file; every other cursor the card can hold is a .cur.
std::string CursorName(const std::string& cursor) {
  return cursor.starts_with("RIFF") ? "cursor.ani" : "cursor.cur";
}

void AddMedia(const document::CardDocument& card, std::string_view playerPart, CardSource& source, Json& manifest) {
  // Name and bytes are stored together, so a manifest entry for a medium has its file beside it.
  auto add = [&](const char* key, const std::string& name, const std::string& bytes) {
    manifest[key] = name;
    source.files[name] = bytes;
  };
  // An empty extension means the picture has no image of its own, and then the key is left out.
  if (std::string extension = PictureExtension(card.Picture()); !extension.empty()) {
    add("picture", "picture" + extension, card.Picture().ImageFile());
  }
  if (std::string extension = PictureExtension(card.AboutPicture()); !extension.empty()) {
    add("about", "about" + extension, card.AboutPicture().ImageFile());
  }
  if (card.HasSound()) add("sound", "sound" + SoundExtension(card.pSoundType()), card.SoundBytes());
  if (!card.CursorBytes().empty()) add("cursor", CursorName(card.CursorBytes()), card.CursorBytes());
  std::vector<tools::IconFileImage> icon;
  bool cardsOwn = false;
  std::string why;
  // The icon is taken only when it is marked as the card's own. Failing to find one is no error
  // here: the key is left out and the reason in why is dropped.
  if (!playerPart.empty() && tools::FirstIconGroup(std::string(playerPart), icon, cardsOwn, why) && cardsOwn) {
    add("icon", "icon.ico", tools::WriteIconFile(icon));
  }
}

// No frameStyle is written: the frame is described by its separate values and its bands instead.
void AddSettings(const document::CardDocument& card, Json& manifest) {
  // The card's text is Windows-1252, while JSON text must be UTF-8: by default the library's dump
  // throws on bytes that are not valid UTF-8.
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
  // Only trailing bands of width 0 are cut, since dropping one in the middle would move the bands
  // after it. Widths 3, 0, 5, 0, 0 leave used at 3.
  size_t used = bands.size();
  while (used > 0 && bands[used - 1].Width == 0) --used;
  Json list = Json::array();
  for (size_t i = 0; i < used; ++i) {
    // Each inner pair begins with a string, which makes the library build an object here and not a
    // nested array.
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
  // StripHigh is the last index, not a count, hence the <=. Every strip is written, even one no
  // effect uses, so a strip's place in the list equals its index in the group, which is what
  // effects refer to.
  for (int32_t i = 0; i <= group.StripHigh(); ++i) {
    const animation::TSAN& strip = *group.Strip(i);
    const std::string name = "strips/" + std::to_string(i) + ".bmp";
    // The strip holds its image packed; the file gets the unpacked bytes.
    document::MemoryStream packed(strip.pI());
    source.files[name] = document::UnpackPayload(packed);
    strips.push_back({{"image", name}, {"frameWidth", strip.pW()}, {"frameDelay", strip.pD()},
                      {"transparent", strip.pT()}, {"flipV", strip.pFV()}, {"flipH", strip.pFH()},
                      {"flash", strip.pF()}, {"speedH", strip.pSH()}, {"speedV", strip.pSV()}});
  }
  Json effects = Json::array();
  for (int32_t i = 0; i <= group.EffectHigh(); ++i) {
    const animation::TEffectRecord& effect = group.Effect(i);
    // Leaving out inactive effects moves later ones up the list, which is harmless to the strip
    // numbers, as these index the other list.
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

// Each step needs the result of the one before. Source is touched only in the last, so on failure
// it keeps its earlier content.
bool ReadCardSource(std::string_view file, CardSource& source, std::string& error) {
  std::string cardFile;
  if (!card_page::CardFileOfPage(file, cardFile, error)) return false;
  ToolCard loaded;
  if (!loaded.Load(cardFile, error)) return false;
  SourceOfCard(loaded.Card(), loaded.Group(), source, document::PlayerPartOf(cardFile));
  return true;
}

void SourceOfCard(const document::CardDocument& card, const animation::TSAG& animations, CardSource& source,
                  std::string_view playerPart) {
  // Clears files left from an earlier card, which would otherwise stay in the map without a
  // manifest entry.
  source = {};
  Json manifest = Json::object();
  AddMedia(card, playerPart, source, manifest);
  AddSettings(card, manifest);
  AddAnimations(animations, source, manifest);
  source.manifest = manifest.dump(2) + "\n";
}

}  // namespace making
