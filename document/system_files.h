// The calls that reach files by name, the one place where the systems differ: paths are UTF-8
// on every system, and on Windows they go to the wide calls. The POSIX form is
// system_files_posix.cpp; the Windows form lives with the Win32 backend.
#pragma once

#include <cstdio>
#include <string>

#include "document/byte_stream.h"

namespace document {

// Opens the file for reading, binary, others allowed to read and write it meanwhile; null when
// it cannot be opened. notFound tells whether nothing of that name exists.
std::FILE* OpenFileForReading(const std::string& path, bool& notFound);

// True when a file or folder of that name exists, or when one might but cannot be looked at.
bool PathExists(const std::string& path);

bool RemoveFile(const std::string& path);

// Creates a new file (never one that exists) holding exactly the bytes, and returns once they
// have reached the disk.
bool WriteNewFileDurably(const std::string& path, const Bytes& bytes);

// Puts the file at source in the place of the file at target in one step, so that at every
// moment one of the two is there under target's name; target need not exist.
bool MoveOver(const std::string& source, const std::string& target);

}  // namespace document
