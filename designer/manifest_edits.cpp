/*
 * Applies one JSON edit to the text of a manifest. EditManifest parses both, lets Apply change the
 * parsed copy by the edit's "op", and writes the text back only if that succeeds, so a refused
 * edit may leave the copy half changed without harm. Missing fields, wrong types and bad numbers
 * may simply throw in the helpers, since EditManifest turns exceptions into an error text. The
 * ordered JSON type keeps the manifest's keys in their order.
 */
#include "designer/manifest_edits.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "gfx/bmp_reader.h"

namespace designer {
namespace {

using Json = nlohmann::ordered_json;

// A frame style sets these; keys left from before would override the style just chosen.
constexpr const char* kFrameKeys[] = {"size", "color", "shade", "split", "swapColor", "bands"};

const Json kNewBand = {{"inner", "white"}, {"outer", "silver"}, {"width", 4}};
constexpr int kNewSpriteDelay = 120;

bool AddSprite(Json& manifest, const std::string& image, const std::map<std::string, std::string>& files,
               std::string& error) {
  const auto file = files.find(image);
  gfx::Bitmap bitmap;
  // Stays empty when no file has that name, and the message then ends without a reason.
  std::string why;
  if (file == files.end() ||
      !gfx::ReadBmp(reinterpret_cast<const uint8_t*>(file->second.data()), file->second.size(), bitmap, why)) {
    error = "This is not a BMP picture" + (why.empty() ? std::string() : ": " + why) + ".";
    return false;
  }
  // Square frames side by side, as most strips are; a narrower image is one frame.
  const int frameWidth = std::max(1, std::min(bitmap.Width(), bitmap.Height()));
  // Indexing a missing key adds it as null, which the next line turns into an empty list.
  Json& strips = manifest["strips"];
  if (!strips.is_array()) strips = Json::array();
  // A 96 x 32 picture gets frameWidth 32, room for three frames; a 20 x 32 one gets 20, a single
  // frame.
  strips.push_back({{"image", image}, {"frameWidth", frameWidth}, {"frameDelay", kNewSpriteDelay},
                    {"transparent", true}});
  Json& effects = manifest["effects"];
  if (!effects.is_array()) effects = Json::array();
  effects.push_back({{"strip", strips.size() - 1}, {"x", 0}, {"y", 0}, {"transparent", true},
                     {"delay", kNewSpriteDelay}});
  return true;
}

bool PlaceSprite(Json& manifest, const Json& edit, const ShownCard& shown, std::string& error) {
  Json& effects = manifest["effects"];
  const size_t index = edit.at("effect").get<size_t>();
  if (!effects.is_array() || index >= effects.size()) {
    error = "there is no such sprite";
    return false;
  }
  const making::PictureFit& fit = shown.fit;
  // The edit gives window coordinates. Taking off the inset gives the place on the fitted picture,
  // which is then converted to the source picture's size, the one the manifest counts in: x 110
  // with an inset of 10 is converted as 100.
  effects[index]["x"] = making::PlaceBeforeFit(edit.at("x").get<int32_t>() - shown.pictureInset, fit.after.width,
                                               fit.before.width);
  effects[index]["y"] = making::PlaceBeforeFit(edit.at("y").get<int32_t>() - shown.pictureInset, fit.after.height,
                                               fit.before.height);
  return true;
}

// The slash in "/bands/" keeps out other keys that merely begin with "bands".
bool IsBandEdit(const std::string& op, const std::string& path) {
  return op == "addBand" || path == "/bands" || path.starts_with("/bands/");
}

bool Apply(Json& manifest, const Json& edit, const std::map<std::string, std::string>& files,
           const ShownCard& shown, std::string& error) {
  const std::string op = edit.value("op", "");
  // A frame style brings its own bands: an edit of one changes them, written out first.
  if (IsBandEdit(op, edit.value("path", "")) && !manifest.contains("bands") && !shown.settings.empty()) {
    // Must happen before the path is used: "/bands/1/width" needs band 1 to be in the manifest
    // already.
    manifest["bands"] = Json::parse(shown.settings).value("bands", Json::array());
  }
  if (op == "placeSprite") return PlaceSprite(manifest, edit, shown, error);
  if (op == "addBand") {
    Json& bands = manifest["bands"];
    if (!bands.is_array()) bands = Json::array();
    bands.push_back(kNewBand);
    return true;
  }
  if (op == "addSprite") return AddSprite(manifest, edit.value("image", ""), files, error);
  const Json::json_pointer path(edit.value("path", ""));
  // An empty pointer means the whole document, which a "set" would otherwise replace.
  if (path.empty()) {
    error = "the edit names no place in the manifest";
    return false;
  }
  // Setting null is not stored: it falls through to the removal below.
  if (op == "set" && !edit.at("value").is_null()) {
    if (path.to_string() == "/frameStyle") {
      for (const char* key : kFrameKeys) manifest.erase(key);
    }
    // Creates missing parents on the way: "/a/b" set in an empty manifest gives an object "a"
    // holding "b".
    manifest[path] = edit.at("value");
    return true;
  }
  if (op == "set" || op == "remove") {
    // Removing what is not there counts as done. Past this check an array index is known to be in
    // range.
    if (!manifest.contains(path)) return true;
    Json& parent = manifest[path.parent_pointer()];
    if (parent.is_array()) parent.erase(std::stoul(path.back()));
    else parent.erase(path.back());
    return true;
  }
  if (op == "move") {
    Json& list = manifest[path.parent_pointer()];
    // The target is the item's index after the move: in [A, B, C], from 0 to 2 first leaves [B,
    // C], then inserts A at 2 for [B, C, A]. As to is below the old size, it is at most the end of
    // the shortened list.
    const size_t from = std::stoul(path.back()), to = edit.at("to").get<size_t>();
    if (!list.is_array() || from >= list.size() || to >= list.size()) {
      error = "nothing to move there";
      return false;
    }
    // Copied first, because erasing destroys the element.
    Json item = list[from];
    list.erase(from);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), item);
    return true;
  }
  error = "unknown edit \"" + op + "\"";
  return false;
}

}  // namespace

bool EditManifest(std::string& manifest, const std::string& edit, const std::map<std::string, std::string>& files,
                  const ShownCard& shown, std::string& error) {
  try {
    Json edited = Json::parse(manifest);
    if (!Apply(edited, Json::parse(edit), files, shown, error)) return false;
    // The whole text is written anew with an indent of two, so the spacing it came with is lost.
    manifest = edited.dump(2) + "\n";
    return true;
  } catch (const std::exception& failure) {
    error = std::string("the edit does not apply: ") + failure.what();
    return false;
  }
}

}  // namespace designer
