/*
 * Turns manifest text into a Manifest by looking up each key of the JSON object in a table of
 * readers and letting the reader found check and store the value. Small factories make most
 * readers by binding a key name, a member pointer and sometimes a range; frame styles and bands
 * have functions of their own. A key that is absent leaves its field untouched. The first key that
 * fails ends the parse with a message, and fields read before it stay set, so a Manifest is
 * complete only when ParseManifest returns true.
 */
#include "tools/manifest.h"

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "document/card_document.h"
#include "document/frame_bands.h"
#include "document/frame_styles.h"

namespace tools {
namespace {

using Json = nlohmann::json;

constexpr int64_t kMaxColour = 0xFFFFFF;

// Each reader checks one value and stores it; false with error set when it does not fit.
using KeyReader = std::function<bool(const Json&, Manifest&, std::string&)>;

// Returns false so that a reader can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& key, const std::string& expected) {
  error = "manifest key \"" + key + "\" must be " + expected;
  return false;
}

// Accepts JSON integers only: 5.0 is a floating-point number and is refused. An unsigned value
// above INT64_MAX would turn negative when read as int64_t (18446744073709551615 as -1), so it is
// clamped and judged as the very large number it is.
std::optional<int64_t> IntegerIn(const Json& value, int64_t low, int64_t high) {
  if (!value.is_number_integer()) return std::nullopt;
  int64_t number = value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX
                       ? INT64_MAX
                       : value.get<int64_t>();
  if (number < low || number > high) return std::nullopt;
  return number;
}

// The range must fit T, because the cast after the check would cut off larger values without
// notice. The lambda copies what it captures, but key is a bare pointer, so pass a string literal
// or something else that outlives the reader.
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

KeyReader Colour(const char* key, std::optional<int32_t> Manifest::*field) {
  return Integer(key, field, 0, kMaxColour,
                 "a colour: an integer from 0 to 16777215 (0xFFFFFF), red in the low byte");
}

// Strict about the type: 0, 1 and "true" in quotes are refused.
KeyReader Boolean(const char* key, std::optional<bool> Manifest::*field) {
  return [=](const Json& value, Manifest& manifest, std::string& error) {
    if (!value.is_boolean()) return Fail(error, key, "true or false");
    manifest.*field = value.get<bool>();
    return true;
  };
}

// An empty string is accepted and stored, which keeps it distinct from an absent key. Ill-formed
// UTF-8 does not get this far, as the JSON parser refuses it.
KeyReader Text(const char* key, std::optional<std::string> Manifest::*field) {
  return [=](const Json& value, Manifest& manifest, std::string& error) {
    if (!value.is_string()) return Fail(error, key, "a string");
    manifest.*field = value.get<std::string>();
    return true;
  };
}

// A relative path is taken from folder, not from the working directory: "photo.bmp" with folder
// "cards" becomes photo.bmp inside cards, while an absolute path is kept. Whether the file exists
// is not looked at here.
KeyReader Path(const char* key, std::optional<std::string> Manifest::*field,
               const std::string& folder) {
  return [=](const Json& value, Manifest& manifest, std::string& error) {
    if (!value.is_string() || value.get<std::string>().empty()) {
      return Fail(error, key, "the path of a file");
    }
    std::filesystem::path path = std::filesystem::u8path(value.get<std::string>());
    if (path.is_relative()) path = std::filesystem::u8path(folder) / path;
    manifest.*field = path.string();
    return true;
  };
}

// The names in the message come from the style table itself, so a style added there is listed
// without a change here.
bool ReadFrameStyle(const Json& value, Manifest& manifest, std::string& error) {
  if (value.is_string() && document::FindFrameStyle(value.get<std::string>())) {
    manifest.frameStyle = value.get<std::string>();
    return true;
  }
  std::string names;
  for (const document::TFrameStyle& style : document::FrameStyles) {
    names += (names.empty() ? "" : ", ") + std::string(style.Name);
  }
  return Fail(error, "frameStyle", "one of the frame style names: " + names);
}

// Bands are gathered in a local list and stored only when all of them are good. An empty list is
// valid and differs from an absent key; a field left out of a band keeps ManifestBand's default.
bool ReadBands(const Json& value, Manifest& manifest, std::string& error) {
  const std::string what = "a list of at most 40 bands, each {\"inner\": colour, \"outer\": "
                           "colour, \"width\": 0 to 255}";
  // The limit in the message is written by hand and must be kept in step with kCount.
  if (!value.is_array() || value.size() > document::FrameBandTable::kCount) {
    return Fail(error, "bands", what);
  }
  std::vector<ManifestBand> bands;
  for (const Json& band : value) {
    if (!band.is_object()) return Fail(error, "bands", what);
    ManifestBand parsed;
    for (const auto& [name, field] : band.items()) {
      // An unknown name is measured as a colour first; the test below refuses it whatever its
      // value. One message serves both cases, so a width of 300 ends in "width" is not.
      std::optional<int64_t> number =
          IntegerIn(field, 0, name == "width" ? 255 : kMaxColour);
      if (!number || (name != "inner" && name != "outer" && name != "width")) {
        return Fail(error, "bands", what + "; \"" + name + "\" is not");
      }
      if (name == "inner") parsed.inner = static_cast<int32_t>(*number);
      if (name == "outer") parsed.outer = static_cast<int32_t>(*number);
      if (name == "width") parsed.width = static_cast<uint8_t>(*number);
    }
    bands.push_back(parsed);
  }
  manifest.bands = std::move(bands);
  return true;
}

}  // namespace

bool ParseManifest(const std::string& text, const std::string& folder, Manifest& manifest,
                   std::string& error) {
  // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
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
  // Built anew on each call because the path readers hold this call's folder. The map is sorted,
  // so the list of known keys in the error is alphabetical. A new key needs an entry here, or it
  // is refused as unknown.
  const std::map<std::string, KeyReader> readers = {
      {"picture", Path("picture", &M::picture, folder)},
      {"sound", Path("sound", &M::sound, folder)},
      {"cursor", Path("cursor", &M::cursor, folder)},
      {"about", Path("about", &M::about, folder)},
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
  };
  // The JSON object holds a key once, so of a repeated key only the last value is read. Its keys
  // are sorted as well: with several errors, the one reported is the first by name, not by place
  // in the text.
  for (const auto& [key, value] : json.items()) {
    auto reader = readers.find(key);
    if (reader == readers.end()) {
      std::string known;
      for (const auto& [name, unused] : readers) known += (known.empty() ? "" : ", ") + name;
      error = "unknown manifest key \"" + key + "\"; the keys are: " + known;
      return false;
    }
    if (!reader->second(value, manifest, error)) return false;
  }
  return true;
}

}  // namespace tools
