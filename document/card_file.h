// Whole-file reading and writing for card files, with the C library and the few calls of
// system_files.h only, so that the player stays small. Paths are UTF-8.
#pragma once

#include <string>

#include "document/byte_stream.h"

namespace document {

enum class FileReadResult { Read, NotFound, Failed };

// Reads the whole file into bytes.
FileReadResult ReadWholeFile(const std::string& path, Bytes& bytes);

bool FileExists(const std::string& path);

// Writes the bytes to a new file beside path, waits until they are on the disk, and only then
// puts it in place of the file at path in one step: at no moment is neither file there, and a
// failure leaves the old file as it was and removes the new one. errorText is set before each
// step: "Out of disk space" while writing, "File in use" while replacing.
bool ReplaceFileWith(const std::string& path, const Bytes& bytes, std::string& errorText);

}  // namespace document
