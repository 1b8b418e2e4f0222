/*
 * Fills the language table from a component stream, gives it back in the same form and looks texts
 * up in it. LoadLanguage finds the file and retries, LoadLanguageFile opens and positions it, and
 * ReadLanguageStream has the component reader fill the object through the setters in Properties.
 * The entries are unscrambled with keyA_ and keyB_ as they arrive, so both keys must be set before
 * pI is. The table occupies the first count_ slots of entries_.
 */
#include "i18n/language.h"

#include <utility>

#include "document/component_stream.h"
#include "document/scrambler.h"
#include "i18n/language_item.h"
#include "i18n/language_keys.h"
#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "platform/readable_file_stream.h"

namespace i18n {
namespace {

using document::Bytes;
using document::Scramble;
using document::ScrambleMode;
using platform::UpperCaseAscii;

// A key as the file stores it, unscrambled. An empty key scrambles as the default one; holding
// that one instead keeps the table's entries the same when it is written back, since an empty
// text is not written.
Bytes KeyFromFile(const Bytes& stored, std::string_view fileKey) {
  if (stored.empty()) return Bytes(document::kDefaultScrambleKey);
  return Scramble(stored, fileKey, ScrambleMode::Add);
}

}  // namespace

TLanguage::TLanguage() { ResetLanguage(); }

const document::PropertyList& TLanguage::Properties() const {
  using namespace document;
  // The keys run the scrambler the opposite way from the entries: a key is subtracted on writing
  // and added on reading, an entry's texts are added on writing and subtracted on reading. The
  // list is static and shared by all tables, so its accessors get the object passed in.
  static const PropertyList list(Component::Properties(), {
      TextProperty<TLanguage>("pC", &TLanguage::name_,
                              [](TLanguage& t, Bytes value) { t.name_ = std::move(value); }),
      TextProperty<TLanguage>("pP", &TLanguage::p_,
                              [](TLanguage& t, Bytes value) { t.p_ = std::move(value); }),
      TextProperty<TLanguage>(
          "pA", [](const TLanguage& t) { return Scramble(t.keyA_, kKeyC, ScrambleMode::Subtract); },
          [](TLanguage& t, Bytes value) { t.keyA_ = KeyFromFile(value, kKeyC); }),
      TextProperty<TLanguage>(
          "pB", [](const TLanguage& t) { return Scramble(t.keyB_, kKeyD, ScrambleMode::Subtract); },
          [](TLanguage& t, Bytes value) { t.keyB_ = KeyFromFile(value, kKeyD); }),
      TextProperty<TLanguage>("pD", &TLanguage::d_,
                              [](TLanguage& t, Bytes value) { t.d_ = std::move(value); }),
      TextProperty<TLanguage>("pI", &TLanguage::ItemStreams, &TLanguage::SetItemStreams),
  });
  return list;
}

Bytes TLanguage::ItemStreams() const {
  document::MemoryStream stream;
  TLI item;
  for (int i = 0; i < count_; ++i) {
    item.X = Scramble(entries_[i].source, keyA_, ScrambleMode::Add);
    item.Y = Scramble(entries_[i].translation, keyB_, ScrambleMode::Add);
    document::WriteComponentStream(stream, item);
  }
  return std::move(stream.Data());
}

void TLanguage::SetItemStreams(Bytes items) {
  ClearEntries();
  document::MemoryStream stream = document::MemoryStream::Over(items);
  TLI item;
  std::string error;
  // Items beyond the 4000th are left unread. count_ goes up only after an item has been read
  // whole, so a damaged one takes no slot.
  while (count_ < kMaxEntries && stream.Remaining() > 0) {
    // A text that an item leaves out is empty, not the one of the item before.
    item.X.clear();
    item.Y.clear();
    // A damaged item ends the list; the entries before it stay.
    if (!document::ReadComponentStream(stream, item, error)) break;
    SetEntry(entries_[count_++], Scramble(item.X, keyA_, ScrambleMode::Subtract),
             Scramble(item.Y, keyB_, ScrambleMode::Subtract));
  }
}

void TLanguage::SetEntry(Entry& entry, std::string_view source, std::string_view translation) {
  entry.source = source;
  entry.translation = translation;
  // Kept beside the source so that a lookup converts just the text it searches for. Entries are
  // filled through here, which keeps the two in step.
  entry.key = UpperCaseAscii(source);
}

bool TLanguage::AddEntry(std::string_view source, std::string_view translation) {
  if (count_ >= kMaxEntries) return false;
  SetEntry(entries_[count_++], source, translation);
  return true;
}

void TLanguage::ClearEntries() {
  // Slots from count_ on are already empty, so clearing those below it is enough.
  for (int i = 0; i < count_; ++i) entries_[i] = Entry();
  count_ = 0;
}

void TLanguage::ResetLanguage() {
  // lastError_ is left alone on purpose of the callers: LoadLanguage resets the table first and
  // then still looks at the error.
  name_ = "English";
  p_.clear();
  d_.clear();
  ClearEntries();
  keyA_ = kDefaultKeyA;
  keyB_ = kDefaultKeyB;
}

int TLanguage::IndexOfText(std::string_view text) const {
  if (text.empty()) return -1;
  const std::string key = UpperCaseAscii(text);
  for (int i = 0; i < count_; ++i) {
    const std::string& candidate = entries_[i].key;
    // An entry with an empty source is passed over before front() is called on its key. Comparing
    // the first character settles most mismatches without a full comparison.
    if (!candidate.empty() && candidate.front() == key.front() && candidate == key) return i;
  }
  return -1;
}

bool TLanguage::ReadLanguageStream(document::ByteStream& stream) {
  // The error is noted before the attempt and is not cleared by success, so it has a meaning only
  // after a false result.
  lastError_ = kUnsupportedFormat;
  // Starting from the defaults keeps values of an earlier language from surviving where the stream
  // leaves a property out.
  ResetLanguage();
  std::string error;
  bool read = false;
  try {
    read = document::ReadComponentStream(stream, *this, error);
  } catch (...) {
    read = false;
  }
  // A failed read may already have set some properties; this drops them. An exception from the
  // reader ends here too, as a plain failure.
  if (!read) ResetLanguage();
  return read;
}

bool TLanguage::LoadLanguageFile(platform::FileSystem& files, const std::string& path,
                                 int64_t offset) {
  lastError_ = kFileNotFound;
  if (!files.FileExists(path)) return false;
  // Set ahead of the open, so that a file which exists but cannot be opened counts as in use, the
  // one case LoadLanguage tries again.
  lastError_ = kFileInUse;
  std::unique_ptr<platform::ReadableFile> file = files.OpenForReading(path);
  if (!file) return false;
  platform::ReadableFileStream stream(*file);
  if (!stream.Seek(offset < 0 ? 0 : static_cast<uint64_t>(offset))) {
    lastError_ = kUnsupportedFormat;
    ResetLanguage();
    return false;
  }
  return ReadLanguageStream(stream);
}

bool TLanguage::LoadLanguage(platform::Platform& platform) {
  const std::string path = LanguageFileName(platform);
  if (path.empty() || !platform.Files().FileExists(path)) {
    ResetLanguage();
    return true;
  }
  for (int attempt = 1; attempt <= kLoadAttempts; ++attempt) {
    if (LoadLanguageFile(platform.Files(), path, 0)) return true;
    ResetLanguage();
    if (lastError_ != kFileInUse) return false;
    // No pause follows the last attempt: 10 attempts have 9 pauses of 20 ms, so 180 ms of
    // requested waiting at most.
    if (attempt < kLoadAttempts) platform.Sleep(kRetryDelay);
  }
  return false;
}

std::string TLanguage::LanguageFileName(platform::Platform& platform) {
  std::string folder = platform::MakerFolder(platform, platform::kLanguageSubFolder);
  if (folder.empty()) return {};
  return folder + std::string(kLanguageFileName);
}

}  // namespace i18n
