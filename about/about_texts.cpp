/*
 * Puts together the texts that the about screen shows: caption, tooltip and the version, year and
 * web lines. Each text joins translated pieces with fixed ones, and nothing is kept between calls.
 */
#include "about/about_texts.h"

#include <algorithm>
#include <ctime>

#include "i18n/translation.h"
#include "platform/general.h"

namespace about {
namespace {

constexpr std::string_view kMakerName = "Merrowind Studios";

// "Label: value" with the translated label in title case.
std::string LabelledLine(std::string_view label, std::string_view value) {
  // Translation comes before title case, so the capitals are set on the translated words and not
  // on the lookup key.
  std::string line = platform::TGeneral::TitleCase(i18n::Translate(label));
  line += ": ";
  line += value;
  return line;
}

}  // namespace

std::string YearLine(int currentYear) {
  std::string line = i18n::Translate("Copyright");
  line += " \xA9 ";  // the copyright sign in the ANSI code page
  // A clock set before the first year is corrected here: 1999 gives 2004, while 2010 stays.
  line += std::to_string(std::max(currentYear, kFirstYear));
  line += ' ';
  line += kMakerName;
  line += "   ";
  line += i18n::Translate("All rights reserved.");
  return line;
}

std::string HintText() {
  std::string hint = i18n::Translate("Click to visit");
  hint += ' ';
  hint += kMakerName;
  return hint;
}

std::string CaptionText(std::string_view productName) {
  std::string caption = i18n::Translate("About ");
  caption += productName;
  return caption;
}

AboutLines TextLines(std::string_view version, const std::string& yearLine) {
  // The values fill AboutLines by position, so their order must follow its fields.
  return {LabelledLine("version", version), yearLine, LabelledLine("web site", kWebText)};
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // tm_year counts from 1900, so 110 means 2010.
  return local ? local->tm_year + 1900 : kFirstYear;
}

}  // namespace about
