// Card files by name, through the desktop's file system: the whole-file reads and the
// move-over replacement that card files and the tool's outputs use, and a card loaded from or
// saved to a path. Every operation on a card leaves the reason for a false result in the card's
// ErrorText. Paths are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "document/byte_stream.h"
#include "document/card_document.h"
#include "platform/file_system.h"

namespace platform {

enum class FileReadResult { Read, NotFound, Failed };

// Reads the whole file into bytes.
FileReadResult ReadWholeFile(FileSystem& files, const std::string& path, document::Bytes& bytes);

// Writes the bytes to a new file beside path, waits until they are on the disk, and only then
// puts it in place of the file at path in one step: at no moment is neither file there, and a
// failure leaves the old file as it was and removes the new one. errorText is set before each
// step: "Out of disk space" while writing, "File in use" while replacing.
bool ReplaceFileWith(FileSystem& files, const std::string& path, std::string_view bytes, std::string& errorText);

// Reads the last card block of the file into the card, read in place, never loaded whole.
bool LoadFromFile(FileSystem& files, document::CardDocument& card, const std::string& path);

// True when no file has that path, or the file there holds a card block.
bool CanOverwrite(FileSystem& files, document::CardDocument& card, const std::string& path);

// Writes the card's player image followed by a fresh card block to path. The file that was at
// path is replaced only once the new one is complete.
bool SaveCopy(FileSystem& files, document::CardDocument& card, const std::string& path);

}  // namespace platform
