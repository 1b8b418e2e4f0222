// vellumio-card inspect: a card file as one JSON object.
#include <nlohmann/json.hpp>
#include <set>

#include "animation/effect_object.h"
#include "animation/group.h"
#include "base/windows_1252.h"
#include "document/card_document.h"
#include "document/zip_handler.h"
#include "tools/commands/card_reading.h"
#include "tools/commands/command_line.h"
#include "tools/commands/commands.h"
#include "tools/executables/card_icon.h"
#include "tools/executables/sha256.h"
#include "tools/making/card_media.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kUsage[] =
    "usage: vellumio-card inspect FILE\n"
    "\n"
    "Prints the card in FILE (a player with a card, or a bare card block) as one JSON object:\n"
    "blockOffset, identity, card (every published property as the player holds it after\n"
    "loading), summaries of picture, sound, cursor and about picture, and the animation\n"
    "strips and effects as the player holds them after loading, and the icon the desktop\n"
    "shows for the file (null for a bare block): whether it is the card's own, and its images.\n";

// Packed media are summarised on their own; in the property listing they show their size.
const std::set<std::string> kPayloadProperties = {"pPicture", "pSound", "pCursor", "pAboutScrn"};

// The rings keep the table's order, and a table without any gives an empty array, not null.
Json Bands(const document::FrameBandTable& table) {
  Json bands = Json::array();
  for (const document::TFrameBand& band : table.Bands()) {
    bands.push_back(
        {{"InnerColor", band.InnerColor}, {"OuterColor", band.OuterColor}, {"Width", band.Width}});
  }
  return bands;
}

// The order of the tests matters: the message and the bands have their own readers and must be
// caught by name before the general cases, and Boolean comes before IsOrdinal so that it prints as
// true or false and not as a number.
Json PropertyValue(const document::CardDocument& card, const document::Property& property) {
  if (property.name == "pMessage") return base::Windows1252ToUtf8(card.MessageText());
  if (property.name == "pFrameEx") return Bands(card.Bands());
  if (property.kind == document::PropertyKind::Boolean) return property.getOrdinal(card) != 0;
  if (property.IsOrdinal()) return property.getOrdinal(card);
  document::Bytes value = property.getBytes(card);
  // Only the packed size is shown, since these bytes are compressed data and would be unreadable
  // as text.
  if (kPayloadProperties.count(property.name)) return Json{{"packedBytes", value.size()}};
  return base::Windows1252ToUtf8(value);
}

// The ordered JSON type keeps insertion order, so the listing follows the order of
// card.Properties().
Json CardProperties(const document::CardDocument& card) {
  Json properties = Json::object();
  for (const document::Property& property : card.Properties()) {
    properties[property.name] = PropertyValue(card, property);
  }
  return properties;
}

// The hash is taken over the unpacked payload, so it does not depend on how the picture was
// compressed. It stays null both when there is no picture and when unpacking throws. The exception
// is swallowed so that one bad payload does not cost the rest of the report.
Json PictureSummary(const document::CardDocument& card) {
  const document::CardPicture& picture = card.Picture();
  Json sha256 = nullptr;
  document::MemoryStream payload(card.pPicture());
  try {
    if (!card.pPicture().empty()) sha256 = Sha256Hex(document::UnpackPayload(payload));
  } catch (const std::exception&) {
  }
  return {{"format", making::PictureFormatName(picture)},
          {"width", picture.Image().Width()},
          {"height", picture.Image().Height()},
          {"sha256", sha256}};
}

// Hashes the bytes as given, without unpacking. Empty input still yields an object, with 0 bytes
// and the hash of nothing, so a caller that wants null must test for that itself, as RunInspect
// does for the cursor.
Json MediumSummary(const document::Bytes& bytes) {
  return {{"bytes", bytes.size()}, {"sha256", Sha256Hex(bytes)}};
}

// As with the picture, a strip that cannot be unpacked keeps its place in the array with a null
// hash, so the strip indices in the report still match the card's.
Json StripSummary(const animation::TSAN& strip) {
  Json sha256 = nullptr;
  try {
    document::MemoryStream packed(strip.pI());
    sha256 = Sha256Hex(document::UnpackPayload(packed));
  } catch (const std::exception&) {
  }
  return {{"pW", strip.pW()},
          {"width", strip.Image().Width()},
          {"height", strip.Image().Height()},
          {"frameCount", strip.FrameCount()},
          {"sha256", sha256}};
}

// An effect as its stream would carry it.
Json EffectSummary(const animation::TEffectRecord& effect) {
  // The conversion fills the same object the stream uses, so the report shows the streamed fields
  // and not those of the player's own record.
  animation::TAEO streamed;
  animation::ToEffectObject(effect, streamed);
  return {{"pX", streamed.pX},   {"pY", streamed.pY},   {"pT", streamed.pT},
          {"pID", streamed.pID}, {"pFV", streamed.pFV}, {"pFH", streamed.pFH},
          {"pD", streamed.pD},   {"pI", streamed.pI},   {"pF", streamed.pF},
          {"pFS", streamed.pFS}, {"pSH", streamed.pSH}, {"pSV", streamed.pSV},
          {"pSSH", streamed.pSSH}, {"pSSV", streamed.pSSV}};
}

Json AnimationSummary(const animation::TSAG& group) {
  Json strips = Json::array(), effects = Json::array();
  // Both High values are last indices, hence <=; a group without strips or effects gives -1 or
  // less and an empty array.
  for (int32_t i = 0; i <= group.StripHigh(); ++i) {
    strips.push_back(StripSummary(*group.Strip(i)));
  }
  for (int32_t i = 0; i <= group.EffectHigh(); ++i) {
    effects.push_back(EffectSummary(group.Effect(i)));
  }
  return {{"strips", strips}, {"effects", effects}};
}

Json IconSummary(const document::Bytes& playerPart) {
  std::vector<IconFileImage> images;
  bool cardsOwn = false;
  std::string why;
  // A bare card block has no player part, and the first test then spares the search for icons. The
  // reason in why is dropped: no icon is a normal answer here, not an error.
  if (playerPart.empty() || !FirstIconGroup(playerPart, images, cardsOwn, why)) return nullptr;
  Json summaries = Json::array();
  for (const IconFileImage& image : images) {
    // An icon directory keeps each side in one byte, where 0 stands for 256. A stored 48 prints as
    // 48 and a stored 0 as 256.
    summaries.push_back({{"width", image.width == 0 ? 256 : image.width},
                         {"height", image.height == 0 ? 256 : image.height},
                         {"bitCount", image.bitCount},
                         {"bytes", image.data.size()}});
  }
  return {{"cardsOwn", cardsOwn}, {"images", summaries}};
}

}  // namespace

int RunInspect(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  std::string path;
  CommandLine line("inspect needs one FILE");
  line.Positional(path);
  if (std::optional<int> status = line.Read(arguments, kUsage, out, err)) return *status;
  LoadedCard loaded;
  std::string error;
  // Nothing goes to out before the card has loaded, so a failure never leaves half a JSON object
  // there.
  if (!LoadCardFile(path, loaded, error)) return Failure(err, error);

  const document::CardDocument& card = loaded.card;
  const document::CardPicture& about = card.AboutPicture();
  // Every text from the card is converted to UTF-8 on its way in, because dump throws on a string
  // that is not valid UTF-8. The sound is summarised even when empty, while an empty cursor
  // becomes null.
  Json report = {
      {"blockOffset", loaded.blockOffset},
      {"identity", base::Windows1252ToUtf8(loaded.identity)},
      {"card", CardProperties(card)},
      {"picture", PictureSummary(card)},
      {"sound", MediumSummary(card.SoundBytes())},
      {"cursor", card.CursorBytes().empty() ? Json(nullptr) : MediumSummary(card.CursorBytes())},
      {"about",
       {{"format", making::PictureFormatName(about)},
        {"width", about.Image().Width()},
        {"height", about.Image().Height()}}},
      {"animation", AnimationSummary(loaded.animations.Group())},
      {"icon", IconSummary(loaded.playerPart)},
  };
  out << report.dump(2) << "\n";
  return 0;
}

}  // namespace tools
