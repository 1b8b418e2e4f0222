// TLanguage: the language table that every fixed text of the player passes through. It is
// read once from "language.llf" in the maker folder's "System\Critical\Language" sub-folder, a
// component stream of this class. Without that file, or with one that cannot be read, the table
// is empty and every text stays English.
//
// The table holds its 4000 entries inside itself (some hundred kilobytes): make it on the heap.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/byte_stream.h"
#include "document/component.h"
#include "platform/platform.h"

namespace i18n {

inline constexpr std::string_view kLanguageFileName = "language.llf";

// The table's last-error texts. Only "File in use" changes what happens: the load is retried.
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kFileInUse = "File in use";
inline constexpr std::string_view kUnsupportedFormat = "Unsupported format";

class TLanguage : public document::Component {
 public:
  static constexpr int kMaxEntries = 4000;
  static constexpr int kLoadAttempts = 10;
  static constexpr uint32_t kRetryDelay = 20;  // milliseconds

  TLanguage();

  const char* ClassName() const override { return "TLanguage"; }
  // pC (language name), pP, pA (key A, scrambled), pB (key B, scrambled), pD, pI (the entries
  // as one item stream per entry).
  const document::PropertyList& Properties() const override;

  // Reads the language file of the maker folder. True when it was read or there is none; on
  // false the table is empty. A file in use is tried up to 10 times, 20 ms apart.
  bool LoadLanguage(platform::Platform& platform);
  // Reads the file from offset on (a negative offset counts as 0).
  bool LoadLanguageFile(platform::FileSystem& files, const std::string& path, int64_t offset);
  // Reads one component stream at the stream's position. On failure the table is empty.
  bool ReadLanguageStream(document::ByteStream& stream);
  // English, no entries, the default keys.
  void ResetLanguage();

  // The first entry whose source text equals the text without regard to the case of A-Z;
  // -1 for none and for an empty text.
  int IndexOfText(std::string_view text) const;

  // Adds an entry at the end; false when the table is full.
  bool AddEntry(std::string_view source, std::string_view translation);
  int Count() const { return count_; }
  const std::string& Source(int index) const { return entries_[index].source; }
  const std::string& Translation(int index) const { return entries_[index].translation; }

  const std::string& LanguageName() const { return name_; }
  void SetLanguageName(std::string name) { name_ = std::move(name); }
  const std::string& LastError() const { return lastError_; }

  // Where the file is: empty when the maker folder cannot be had.
  static std::string LanguageFileName(platform::Platform& platform);

 private:
  struct Entry {
    std::string source, translation;
    std::string key;  // the source text in capitals, what lookups compare
  };

  document::Bytes ItemStreams() const;
  void SetItemStreams(document::Bytes items);
  void ClearEntries();
  void SetEntry(Entry& entry, std::string_view source, std::string_view translation);

  std::string name_;
  std::string p_, d_;  // free texts the player does not use
  std::string keyA_, keyB_;
  std::array<Entry, kMaxEntries> entries_;
  int count_ = 0;
  std::string lastError_;
};

}  // namespace i18n
