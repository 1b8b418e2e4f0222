// Language files: reading must fail cleanly (leaving the English table) or fill the table so
// that writing it and reading the result gives the same entries again. Whatever was read,
// translating the input's own text through it must not fail.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "document/component_stream.h"
#include "i18n/language.h"
#include "i18n/translation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Reading resets a table first, so two tables serve every run.
  static const auto table = std::make_unique<i18n::TLanguage>();
  static const auto again = std::make_unique<i18n::TLanguage>();
  document::MemoryStream stream{std::string(bytes)};
  if (!table->ReadLanguageStream(stream)) {
    if (table->Count() != 0 || table->LanguageName() != "English") std::abort();
  } else {
    document::MemoryStream written;
    if (!document::WriteComponentStream(written, *table)) std::abort();
    written.Seek(0);
    if (!again->ReadLanguageStream(written) || again->Count() != table->Count()) std::abort();
    for (int i = 0; i < table->Count(); ++i) {
      if (again->Source(i) != table->Source(i) || again->Translation(i) != table->Translation(i)) {
        std::abort();
      }
    }
  }
  i18n::TranslateWith(table.get(), bytes.substr(0, 4096));
  return 0;
}
