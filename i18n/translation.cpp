/*
 * Translates text for display and owns the process's language table. Translate fetches the table
 * through Language and hands it to TranslateWith, which cuts the text into lines and passes each
 * to TranslateLine. The table sits in one static slot that Language fills on demand and
 * ReleaseLanguage empties; a later Language call would make it anew.
 */
#include "i18n/translation.h"

#include <memory>

#include "platform/ascii_case.h"
#include "platform/shared_instances.h"

namespace i18n {
namespace {

using platform::UpperCaseAscii;

bool IsTailCharacter(char c) { return c == ' ' || c == ',' || c == '.'; }

std::string TranslateLine(const TLanguage* table, std::string_view line) {
  size_t bodyEnd = line.size();
  while (bodyEnd > 0 && IsTailCharacter(line[bodyEnd - 1])) --bodyEnd;
  // A line of nothing but tail characters is looked up whole.
  if (bodyEnd == 0) bodyEnd = line.size();
  std::string body(line.substr(0, bodyEnd));
  // Tail views the caller's line, not body, so it survives body being replaced by the translation.
  std::string_view tail = line.substr(bodyEnd);

  char accelerator = 0;
  size_t ampersand = body.find('&');
  if (ampersand != std::string::npos) {
    body.erase(ampersand, 1);
    // The size check covers an "&" that ended the line, where no letter follows.
    if (ampersand < body.size() && body[ampersand] != '&') accelerator = body[ampersand];
  }

  if (table) {
    int index = table->IndexOfText(body);
    if (index >= 0) body = table->Translation(index);
  }

  if (accelerator) {
    const char wanted = UpperCaseAscii(accelerator);
    for (size_t i = 0; i < body.size(); ++i) {
      if (UpperCaseAscii(body[i]) == wanted) {
        body.insert(i, 1, '&');
        break;
      }
    }
  }
  body += tail;
  return body;
}

std::unique_ptr<TLanguage>& LanguageSlot() {
  static std::unique_ptr<TLanguage> table;
  return table;
}

}  // namespace

std::string TranslateWith(const TLanguage* table, std::string_view text) {
  std::string result;
  size_t start = 0;
  while (start < text.size()) {
    if (start > 0) result += "\r\n";
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    result += TranslateLine(table, text.substr(start, end - start));
    if (end == text.size()) break;
    // CR LF counts as one break, so "A\r\nB" resumes at 3, not 2. A break that ends the text
    // leaves start at the text's size, so no empty last line is added.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return result;
}

std::string Translate(std::string_view text) { return TranslateWith(Language(), text); }

TLanguage* Language() {
  std::unique_ptr<TLanguage>& table = LanguageSlot();
  if (!table) {
    try {
      table = std::make_unique<TLanguage>();
    } catch (...) {
      // The slot stays empty, so the next call tries again.
      return nullptr;
    }
    platform::RegisterSharedRelease(platform::SharedInstance::Language, ReleaseLanguage);
    // Without a desktop there is no file to read: the table stays English.
    if (platform::Platform* desktop = platform::SharedPlatform()) {
      try {
        table->LoadLanguage(*desktop);
      } catch (...) {
        // A failed read may have filled part of the table, so it is reset and the caller still
        // gets a usable one.
        table->ResetLanguage();
      }
    }
  }
  return table.get();
}

void ReleaseLanguage() { LanguageSlot().reset(); }

}  // namespace i18n
