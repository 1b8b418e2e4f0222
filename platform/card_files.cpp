/*
 * Reads, loads and replaces card files through the FileSystem it is given. SaveCopy first asks
 * CanOverwrite whether the target may go, then builds the whole copy in memory and passes it to
 * ReplaceFileWith, which writes a fresh neighbour file and moves it over the target. Error texts
 * are set ahead of the step they describe, so an early return leaves the matching one behind.
 */
#include "platform/card_files.h"

#include <memory>

#include "document/card_block.h"
#include "document/card_block_finder.h"
#include "platform/readable_file_stream.h"

namespace platform {
namespace {

// A name beside path that no file has yet: in the same folder, so that moving it over path
// stays on one disk and happens in one step.
std::string UnusedNameBeside(FileSystem& files, const std::string& path) {
  // Tries "card.exe.~1", then "card.exe.~2" and so on, without an upper limit.
  for (int attempt = 1;; ++attempt) {
    std::string candidate = path + ".~" + std::to_string(attempt);
    if (!files.NameInUse(candidate)) return candidate;
  }
}

}  // namespace

FileReadResult ReadWholeFile(FileSystem& files, const std::string& path, document::Bytes& bytes) {
  std::unique_ptr<ReadableFile> file = files.OpenForReading(path);
  if (!file) return files.NameInUse(path) ? FileReadResult::Failed : FileReadResult::NotFound;
  // Checked before the cast below, which could cut a 64-bit size short where size_t is smaller.
  if (file->Size() > document::Bytes().max_size()) return FileReadResult::Failed;
  document::Bytes content;
  content.resize(static_cast<size_t>(file->Size()));
  // A short read, as when the file shrinks meanwhile, counts as failure. The caller's bytes change
  // only after a full read.
  if (file->ReadAt(0, content.data(), content.size()) != content.size()) return FileReadResult::Failed;
  bytes = std::move(content);
  return FileReadResult::Read;
}

bool ReplaceFileWith(FileSystem& files, const std::string& path, std::string_view bytes, std::string& errorText) {
  errorText = document::kErrorOutOfDiskSpace;
  const std::string fresh = UnusedNameBeside(files, path);
  if (!files.WriteNewFileDurably(fresh, bytes)) {
    files.RemoveFile(fresh);
    return false;
  }
  errorText = document::kErrorFileInUse;
  if (files.MoveOver(fresh, path)) return true;
  // The old file stays as it was; the new one goes.
  files.RemoveFile(fresh);
  return false;
}

bool LoadFromFile(FileSystem& files, document::CardDocument& card, const std::string& path) {
  card.SetErrorText(document::kErrorFileNotFound);
  if (!files.NameInUse(path)) return false;
  // There, but it cannot be opened: most likely another program holds it.
  card.SetErrorText(document::kErrorFileInUse);
  std::unique_ptr<ReadableFile> file = files.OpenForReading(path);
  if (!file) return false;
  // The stream reads through the open file, so file must outlive it.
  ReadableFileStream stream(*file);
  if (!document::LoadFromStream(card, stream)) return false;
  card.SetFileName(path);
  return true;
}

bool CanOverwrite(FileSystem& files, document::CardDocument& card, const std::string& path) {
  if (!files.NameInUse(path)) return true;
  card.SetErrorText(document::kErrorFileInUse);
  std::unique_ptr<ReadableFile> file = files.OpenForReading(path);
  if (!file) return false;
  ReadableFileStream stream(*file);
  // Requiring a card block keeps a save from replacing an unrelated program or document.
  return document::FindCardBlock(stream) >= 0;
}

bool SaveCopy(FileSystem& files, document::CardDocument& card, const std::string& path) {
  card.SetErrorText(document::kErrorDataCorrupt);
  if (card.PlayerImage().empty()) return false;
  if (!CanOverwrite(files, card, path)) {
    card.SetErrorText(document::kErrorProgramExists);
    return false;
  }
  // Stands for a failed WriteCopy as well as for an exception thrown while the copy is built.
  card.SetErrorText(document::kErrorOutOfMemory);
  try {
    document::Bytes copy;
    if (!document::WriteCopy(card, copy)) return false;
    std::string errorText;
    const bool replaced = ReplaceFileWith(files, path, copy, errorText);
    // The text is copied on success too, so only the returned value tells whether the save worked.
    card.SetErrorText(errorText);
    if (!replaced) return false;
    card.SetFileName(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace platform
