/*
 * Reads manifest text into a Manifest, checking every value on the way. ParseManifest looks each
 * key up in a table of readers, most of them built by small factories that bind a key name and a
 * member pointer. Strips and effects have a second such table for the fields of one item, worked
 * through by ReadItem. The first value that does not fit ends the reading with an error that names
 * the key. Whether effects name existing strips is checked last, when both lists have been read.
 */
#include "tools/making/manifest.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "animation/group.h"
#include "document/card_document.h"
#include "document/frame_bands.h"
#include "document/frame_styles.h"
#include "tools/making/colour_names.h"

namespace making {
namespace {

using Json = nlohmann::json;

constexpr int64_t kMaxColour = 0xFFFFFF;

// Each reader checks one value and stores it; false with error set when it does not fit.
using KeyReader = std::function<bool(const Json&, Manifest&, std::string&)>;

// Returns false so that a reader can set the error and give up in one statement.
bool Fail(std::string& error, const std::string& key, const std::string& expected) {
  error = "manifest key \"" + key + "\" must be " + expected;
  return false;
}

std::optional<int64_t> IntegerIn(const Json& value, int64_t low, int64_t high) {
  // Judged by how the number is written: 5 is accepted, while 5.0 is a floating-point value and is
  // refused.
  if (!value.is_number_integer()) return std::nullopt;
  // An unsigned value above INT64_MAX would turn negative when converted: 18446744073709551615
  // would become -1 and pass for a speed from -99 to 99. Held at INT64_MAX, it fails the upper
  // limit instead.
  int64_t number = value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX
                       ? INT64_MAX
                       : value.get<int64_t>();
  if (number < low || number > high) return std::nullopt;
  return number;
}

// The returned reader copies its captures, so it can outlive this call; key is copied only as a
// pointer and must be a lasting string such as a literal. The limits must lie within T, because
// the cast does not check.
template <class T>
KeyReader Integer(const char* key, std::optional<T> Manifest::*field, int64_t low, int64_t high,
                  const std::string& what) {
  return [=](const Json& value, Manifest& manifest, std::string& error) {
    std::optional<int64_t> number = IntegerIn(value, low, high);
    if (!number) return Fail(error, key, what);
    manifest.*field = static_cast<T>(*number);
    return true;
  };
}

constexpr char kColourForms[] =
    "a colour: \"#RRGGBB\", a colour name such as \"navy\", or an integer from 0 to 16777215 "
    "with red in the low byte";

// A colour in any of the forms above, as the card stores it: red in the low byte.
std::optional<int32_t> ColourValue(const Json& value) {
  // A string is read only as a colour text, so "255" in quotes is refused although the number 255
  // is accepted.
  if (value.is_string()) return ParseColour(value.get<std::string>());
  // A number is already in the card's order: 255 is pure red, the same as "#FF0000".
  std::optional<int64_t> number = IntegerIn(value, 0, kMaxColour);
  if (!number) return std::nullopt;
  return static_cast<int32_t>(*number);
}

KeyReader Colour(const char* key, std::optional<int32_t> Manifest::*field) {
  return [=](const Json& value, Manifest& manifest, std::string& error) {
    std::optional<int32_t> colour = ColourValue(value);
    if (!colour) return Fail(error, key, kColourForms);
    manifest.*field = *colour;
    return true;
  };
}

KeyReader Boolean(const char* key, std::optional<bool> Manifest::*field) {
  return [=](const Json& value, Manifest& manifest, std::string& error) {
    if (!value.is_boolean()) return Fail(error, key, "true or false");
    manifest.*field = value.get<bool>();
    return true;
  };
}

KeyReader Text(const char* key, std::optional<std::string> Manifest::*field) {
  return [=](const Json& value, Manifest& manifest, std::string& error) {
    if (!value.is_string()) return Fail(error, key, "a string");
    manifest.*field = value.get<std::string>();
    return true;
  };
}

KeyReader Path(const char* key, std::optional<std::string> Manifest::*field) {
  return [=](const Json& value, Manifest& manifest, std::string& error) {
    // The type is tested first because get<std::string> throws on a value that is not a string.
    if (!value.is_string() || value.get<std::string>().empty()) {
      return Fail(error, key, "the path of a file");
    }
    manifest.*field = value.get<std::string>();
    return true;
  };
}

bool ReadFrameStyle(const Json& value, Manifest& manifest, std::string& error) {
  // Only the name is stored, once it is known to be a style; its frame values are not looked up
  // here.
  if (value.is_string() && document::FindFrameStyle(value.get<std::string>())) {
    manifest.frameStyle = value.get<std::string>();
    return true;
  }
  // The list of names comes from the style table itself, so a new style appears in the message
  // without a change here.
  std::string names;
  for (const document::TFrameStyle& style : document::FrameStyles) {
    names += (names.empty() ? "" : ", ") + std::string(style.Name);
  }
  return Fail(error, "frameStyle", "one of the frame style names: " + names);
}

bool ReadBands(const Json& value, Manifest& manifest, std::string& error) {
  const std::string what = "a list of at most 40 bands, each {\"inner\": colour, \"outer\": "
                           "colour, \"width\": 0 to 255}, a colour being " +
                           std::string(kColourForms);
  if (!value.is_array() || value.size() > document::FrameBandTable::kCount) {
    return Fail(error, "bands", what);
  }
  // Bands gather in a local list and reach the manifest only when all of them are good, so an
  // error in the third leaves manifest.bands as it was.
  std::vector<ManifestBand> bands;
  for (const Json& band : value) {
    if (!band.is_object()) return Fail(error, "bands", what);
    ManifestBand parsed;
    // No field is required: one that is absent keeps the value ManifestBand starts with.
    for (const auto& [name, field] : band.items()) {
      if (name == "width") {
        std::optional<int64_t> width = IntegerIn(field, 0, 255);
        // The ending points to the field at fault: the message describes a proper band and closes
        // with "width" is not.
        if (!width) return Fail(error, "bands", what + "; \"width\" is not");
        parsed.width = static_cast<uint8_t>(*width);
      } else if (name == "inner" || name == "outer") {
        std::optional<int32_t> colour = ColourValue(field);
        if (!colour) return Fail(error, "bands", what + "; \"" + name + "\" is not");
        (name == "inner" ? parsed.inner : parsed.outer) = *colour;
      } else {
        // An unknown name is refused and not skipped, so a misspelt field cannot go unnoticed.
        return Fail(error, "bands", what + "; \"" + name + "\" is not");
      }
    }
    bands.push_back(parsed);
  }
  manifest.bands = std::move(bands);
  return true;
}

// The fields of one strip or effect object: each reads and checks its value; a missing
// required field or an unknown name is an error.
template <class Item>
struct FieldReader {
  // Checked by ReadItem once all given fields are read, as read is never called for an absent one.
  bool required = false;
  // Returns false for a value that does not fit; ReadItem words the complaint.
  std::function<bool(const Json&, Item&)> read;
};

// Other names the fields of an item may go by, each leading to the field's own name.
using FieldAliases = std::map<std::string, std::string>;

// Fills item field by field, so after a failure it may be partly filled; the callers here then
// drop it. The complaint is a tail for the caller's general message.
template <class Item>
bool ReadItem(const Json& value, const std::map<std::string, FieldReader<Item>>& fields, Item& item,
              std::string& complaint, const FieldAliases& aliases = {}) {
  // No complaint is set, so the caller's description of a proper item stands alone.
  if (!value.is_object()) return false;
  std::map<std::string, std::string> given;  // field name -> the name the manifest used
  for (const auto& [name, field] : value.items()) {
    auto alias = aliases.find(name);
    const std::string& key = alias == aliases.end() ? name : alias->second;
    // Catches a field given under both its names: "frameWidth" and "pW" in one strip lead to the
    // same key, and the second emplace fails. Without this the later one would silently win. One
    // name written twice does not get this far, as the parsed object holds a single value for each
    // name.
    if (!given.emplace(key, name).second) {
      complaint = "; \"" + key + "\" is given twice, as \"" + given[key] + "\" and \"" + name + "\"";
      return false;
    }
    auto reader = fields.find(key);
    // An unknown name and a bad value share one complaint, which uses the name as the manifest
    // wrote it and not the field's own name.
    if (reader == fields.end() || !reader->second.read(field, item)) {
      complaint = "; \"" + name + "\" is not";
      return false;
    }
  }
  for (const auto& [name, field] : fields) {
    // Looks for the field's own name, under which aliases were also recorded, so "pW" satisfies
    // the required "frameWidth".
    if (field.required && !given.contains(name)) {
      complaint = "; \"" + name + "\" is missing";
      return false;
    }
  }
  return true;
}

// The member is written only when the number fits. If the field is absent it keeps the value its
// item type starts with.
template <class Item, class T>
FieldReader<Item> IntegerField(T Item::*member, int64_t low, int64_t high, bool required = false) {
  return {required, [=](const Json& value, Item& item) {
            std::optional<int64_t> number = IntegerIn(value, low, high);
            if (number) item.*member = static_cast<T>(*number);
            return number.has_value();
          }};
}

// As IntegerField, but an absent field leaves the optional empty, so a strip without "flash"
// differs from one with "flash" set to 0.
template <class Item, class T>
FieldReader<Item> OptionalIntegerField(std::optional<T> Item::*member, int64_t low, int64_t high) {
  return {false, [=](const Json& value, Item& item) {
            std::optional<int64_t> number = IntegerIn(value, low, high);
            if (number) item.*member = static_cast<T>(*number);
            return number.has_value();
          }};
}

// Flag may be a plain bool or an optional one, since either can be assigned from a bool.
template <class Item, class Flag>
FieldReader<Item> BooleanField(Flag Item::*member) {
  return {false, [=](const Json& value, Item& item) {
            if (!value.is_boolean()) return false;
            item.*member = value.get<bool>();
            return true;
          }};
}

constexpr int64_t kMaxSpeed = animation::kMaxSpeed;
constexpr int64_t kMaxFlash = animation::kMaxFlash;
// The range is the same on both sides of zero, so -32767 is accepted and -32768 is not.
constexpr int64_t kMaxPosition = 32767;

// The card's own short property names of a strip, which early manifests used and which stay
// accepted, and the words that match the effects' keys.
const FieldAliases kShortStripKeys = {
    {"pW", "frameWidth"}, {"pD", "frameDelay"}, {"pT", "transparent"}, {"pFV", "flipV"},
    {"pFH", "flipH"},     {"pF", "flash"},      {"pSH", "speedH"},     {"pSV", "speedV"},
};

bool ReadStrips(const Json& value, Manifest& manifest, std::string& error) {
  // The limits in this text are typed by hand, while the checks below take most of theirs from
  // constants, so a changed limit must be changed in both. The same holds for the text of
  // ReadEffects.
  const std::string what =
      "a list of at most 200 strips, each {\"image\": BMP file, \"frameWidth\": 1 to 32767} "
      "with optional \"frameDelay\" (0 to 5000), \"transparent\", \"flipV\", \"flipH\", "
      "\"flash\" (0 to 2), \"speedH\" and \"speedV\" (-99 to 99)";
  using S = ManifestStrip;
  const std::map<std::string, FieldReader<S>> fields = {
      {"image",
       {true,
        [](const Json& field, S& strip) {
          if (!field.is_string() || field.get<std::string>().empty()) return false;
          strip.image = field.get<std::string>();
          return true;
        }}},
      {"frameWidth", IntegerField(&S::pW, 1, animation::TSAN::kMaxFrameWidth, true)},
      {"frameDelay", OptionalIntegerField(&S::pD, 0, animation::TSAN::kMaxDelay)},
      {"transparent", BooleanField(&S::pT)},
      {"flipV", BooleanField(&S::pFV)},
      {"flipH", BooleanField(&S::pFH)},
      {"flash", OptionalIntegerField(&S::pF, 0, kMaxFlash)},
      {"speedH", OptionalIntegerField(&S::pSH, -kMaxSpeed, kMaxSpeed)},
      {"speedV", OptionalIntegerField(&S::pSV, -kMaxSpeed, kMaxSpeed)},
  };
  // The count is tested before any item is read, so an overlong list is refused at once.
  if (!value.is_array() || value.size() > static_cast<size_t>(animation::TSAG::kMaxStrips)) {
    return Fail(error, "strips", what);
  }
  std::vector<ManifestStrip> strips;
  for (const Json& item : value) {
    ManifestStrip strip;
    std::string complaint;
    // The aliases are passed for strips only; an effect must use the full names.
    if (!ReadItem(item, fields, strip, complaint, kShortStripKeys)) {
      return Fail(error, "strips", what + complaint);
    }
    strips.push_back(std::move(strip));
  }
  manifest.strips = std::move(strips);
  return true;
}

bool ReadEffects(const Json& value, Manifest& manifest, std::string& error) {
  const std::string what =
      "a list of at most 1000 effects, each {\"strip\": index into strips} with optional "
      "\"x\" and \"y\" (-32767 to 32767), \"transparent\", \"flipV\", \"flipH\", \"delay\" "
      "(0 to 5000), \"flash\" (0 to 2), \"speedH\" and \"speedV\" (-99 to 99)";
  using E = ManifestEffect;
  // The limit on "strip" is only the largest index a group can have. Whether that strip exists
  // cannot be told yet: the JSON object is walked in key order, and "effects" comes before
  // "strips".
  const std::map<std::string, FieldReader<E>> fields = {
      {"strip", IntegerField(&E::strip, 0, animation::TSAG::kMaxStrips - 1, true)},
      {"x", IntegerField(&E::x, -kMaxPosition, kMaxPosition)},
      {"y", IntegerField(&E::y, -kMaxPosition, kMaxPosition)},
      {"transparent", BooleanField(&E::transparent)},
      {"flipV", BooleanField(&E::flipV)},
      {"flipH", BooleanField(&E::flipH)},
      {"delay", IntegerField(&E::delay, 0, animation::TSAN::kMaxDelay)},
      {"flash", IntegerField(&E::flash, 0, kMaxFlash)},
      {"speedH", IntegerField(&E::speedH, -kMaxSpeed, kMaxSpeed)},
      {"speedV", IntegerField(&E::speedV, -kMaxSpeed, kMaxSpeed)},
  };
  if (!value.is_array() || value.size() > static_cast<size_t>(animation::TSAG::kMaxEffects)) {
    return Fail(error, "effects", what);
  }
  std::vector<ManifestEffect> effects;
  for (const Json& item : value) {
    ManifestEffect effect;
    std::string complaint;
    if (!ReadItem(item, fields, effect, complaint)) return Fail(error, "effects", what + complaint);
    effects.push_back(effect);
  }
  manifest.effects = std::move(effects);
  return true;
}

// Every effect must name one of the manifest's strips.
bool CheckEffectStrips(const Manifest& manifest, std::string& error) {
  if (!manifest.effects) return true;
  // Without a strips key the count is 0, so any effect at all is then an error, while an empty
  // effects list still passes.
  const size_t strips = manifest.strips ? manifest.strips->size() : 0;
  for (size_t i = 0; i < manifest.effects->size(); ++i) {
    // The cast cannot meet a negative number, as the field's reader takes 0 and up. With 2 strips,
    // index 1 passes and index 2 is refused.
    if (static_cast<size_t>((*manifest.effects)[i].strip) >= strips) {
      error = "manifest key \"effects\": effect " + std::to_string(i) + " names strip " +
              std::to_string((*manifest.effects)[i].strip) + ", but there are " +
              std::to_string(strips) + " strips";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseManifest(const std::string& text, Manifest& manifest, std::string& error) {
  // The false turns exceptions off: bad text gives a discarded value, which the next test catches,
  // where the default would throw.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "the manifest is not valid JSON";
    return false;
  }
  if (!json.is_object()) {
    error = "the manifest must be a JSON object";
    return false;
  }
  using M = Manifest;
  // Being a std::map, the table is sorted by name, so the list of known keys in the error below
  // comes out in alphabetical order. A new key needs an entry here and a field in Manifest.
  const std::map<std::string, KeyReader> readers = {
      {"picture", Path("picture", &M::picture)},
      {"sound", Path("sound", &M::sound)},
      {"cursor", Path("cursor", &M::cursor)},
      {"about", Path("about", &M::about)},
      {"icon", Path("icon", &M::icon)},
      {"message", Text("message", &M::message)},
      {"link", Text("link", &M::link)},
      {"linkColor", Colour("linkColor", &M::linkColor)},
      {"frameStyle", ReadFrameStyle},
      {"size", Integer("size", &M::size, 0, document::kMaxFrameSize, "an integer from 0 to 75")},
      {"color", Colour("color", &M::color)},
      {"shade", Integer("shade", &M::shade, 0, document::kMaxShade, "an integer from 0 to 100")},
      {"split", Integer("split", &M::split, 0, 255, "an integer from 0 to 255")},
      {"swapColor", Boolean("swapColor", &M::swapColor)},
      {"bands", ReadBands},
      {"messageVisible", Boolean("messageVisible", &M::messageVisible)},
      {"messageColor", Colour("messageColor", &M::messageColor)},
      {"messageBkColor", Colour("messageBkColor", &M::messageBkColor)},
      {"messageBorder", Boolean("messageBorder", &M::messageBorder)},
      {"fullScreen", Boolean("fullScreen", &M::fullScreen)},
      {"fit", Boolean("fit", &M::fit)},
      {"strips", ReadStrips},
      {"effects", ReadEffects},
  };
  // The manifest is not cleared first: fields whose keys are absent stay as the caller passed
  // them. A key set to null does not count as absent, since each reader refuses null.
  for (const auto& [key, value] : json.items()) {
    auto reader = readers.find(key);
    if (reader == readers.end()) {
      std::string known;
      for (const auto& [name, unused] : readers) known += (known.empty() ? "" : ", ") + name;
      error = "unknown manifest key \"" + key + "\"; the keys are: " + known;
      return false;
    }
    // Stops at the first bad value, so values from keys read before it are already in the
    // manifest; on false it should not be used.
    if (!reader->second(value, manifest, error)) return false;
  }
  return CheckEffectStrips(manifest, error);
}

}  // namespace making
