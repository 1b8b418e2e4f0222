// Language files for tests: a table's component stream, written where the player looks for it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/component_stream.h"
#include "i18n/language.h"
#include "platform/platform.h"

namespace i18n::testing {

using Entries = std::vector<std::pair<std::string, std::string>>;

inline std::unique_ptr<TLanguage> MakeTable(const Entries& entries, std::string name = "Deutsch") {
  auto table = std::make_unique<TLanguage>();
  table->SetLanguageName(std::move(name));
  for (const auto& [source, translation] : entries) table->AddEntry(source, translation);
  return table;
}

inline std::string LanguageFileBytes(const TLanguage& table) {
  document::MemoryStream stream;
  document::WriteComponentStream(stream, table);
  return stream.Data();
}

// Puts the bytes where the desktop's player looks for its language file; returns the path.
inline std::string InstallLanguageFile(platform::Platform& desktop, const std::string& bytes) {
  std::string path = TLanguage::LanguageFileName(desktop);
  desktop.Files().WriteWholeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return path;
}

inline std::string InstallLanguageFile(platform::Platform& desktop, const Entries& entries) {
  return InstallLanguageFile(desktop, LanguageFileBytes(*MakeTable(entries)));
}

}  // namespace i18n::testing
