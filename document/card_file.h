// Whole-file reading and writing for card files, with the C library only so that the player
// stays small.
#pragma once

#include <string>

#include "document/byte_stream.h"

namespace document {

enum class FileReadResult { Read, NotFound, Failed };

// Reads the whole file into bytes.
FileReadResult ReadWholeFile(const std::string& path, Bytes& bytes);

bool FileExists(const std::string& path);

// Writes the bytes to a new file beside path and only then puts it in place of the file at path,
// so that a failed write leaves the old file as it was. errorText is set before each step:
// "Out of disk space" while writing, "File in use" while replacing.
bool ReplaceFileWith(const std::string& path, const Bytes& bytes, std::string& errorText);

}  // namespace document
