/*
 * Resolves a face name in three stages: a table of fixed Liberation files, then a fontconfig
 * match, then DejaVu Sans. A candidate is returned only if it exists as a regular file; otherwise
 * the next stage runs, and an empty string means that all stages failed.
 */
#include "platform/headless/font_files.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace platform::headless {
namespace {

struct FaceMapping {
  std::string_view windowsName;  // lower case
  std::string_view family;       // fontconfig family
  std::string_view regularFile;
  std::string_view boldFile;
};

constexpr std::string_view kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr std::string_view kDejaVu = "/usr/share/fonts/truetype/dejavu/";

constexpr std::array kMappings = {
    FaceMapping{"arial", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    FaceMapping{"ms sans serif", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    FaceMapping{"microsoft sans serif", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    FaceMapping{"ms shell dlg", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    FaceMapping{"ms shell dlg 2", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    FaceMapping{"tahoma", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    FaceMapping{"helvetica", "Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    FaceMapping{"times new roman", "Liberation Serif", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
    FaceMapping{"courier new", "Liberation Mono", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool IsFile(const std::string& path) {
  std::error_code error;
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string AskFontconfig(const std::string& family, bool bold) {
  if (!FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions have to come before FcFontMatch: they apply the configured aliases and fill
  // in the properties the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // This yields the closest font, not an exact one, so an unknown family can still produce a file.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  if (match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      // The string belongs to the match, so it is copied before FcPatternDestroy frees it.
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

std::string FontFileFor(const std::string& faceName, bool bold) {
  const std::string lower = Lower(faceName);
  std::string family = faceName;
  for (const FaceMapping& mapping : kMappings) {
    // Either name selects a row, in any case: "ARIAL" and "liberation sans" both stop at the first
    // one.
    if (mapping.windowsName != lower && Lower(mapping.family) != lower) continue;
    std::string fixed = std::string(kLiberation).append(bold ? mapping.boldFile : mapping.regularFile);
    if (IsFile(fixed)) return fixed;
    // If the fixed file is absent, fontconfig is asked for the substitute family, for example
    // "Liberation Serif" instead of "Times New Roman".
    family = mapping.family;
    break;
  }
  if (std::string found = AskFontconfig(family, bold); IsFile(found)) return found;
  std::string fallback = std::string(kDejaVu).append(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  return IsFile(fallback) ? fallback : std::string();
}

}  // namespace platform::headless
