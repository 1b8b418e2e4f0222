// The user's special folders and the maker's own folder in the Start menu, with the folder
// chains below them created on first use. Paths use "\" as the separator; a folder path handed
// out here always ends in "\". Nothing here reports an error: failure is an empty path or false.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// The maker's folder inside the Start menu's Programs folder, and its sub-folders.
inline constexpr std::string_view kMakerFolderName = "Merrowind Studios\\";
inline constexpr std::string_view kTempSubFolder = "System\\Critical\\Temp\\";
inline constexpr std::string_view kLanguageSubFolder = "System\\Critical\\Language";
inline constexpr std::string_view kCardCopiesSubFolder = "Vellumios\\";

// "\" appended unless the text already ends in one (an empty text becomes "\").
std::string WithTrailingBackslash(std::string_view text);

// The text up to and including its last "\" or ":"; empty when it has neither.
std::string FolderPart(std::string_view path);
// The text after its last "\" or ":".
std::string FileNamePart(std::string_view path);

// The shell folder's path ending in "\"; false (and an empty path) when the shell gives none.
bool SpecialFolder(Platform& platform, ShellFolder folder, std::string& path);

// The shell folder followed by the sub-path (if any) and "\"; with create set the folder chain
// is created when missing (whether that worked is not checked).
bool SpecialFolderPath(Platform& platform, ShellFolder folder, std::string_view subPath,
                       bool create, std::string& path);

// The maker folder followed by the sub-path, created when missing; empty on failure.
std::string MakerFolder(Platform& platform, std::string_view subPath = {});

// Creates the folder and every missing parent; stops at a bare drive ("C:").
void ForceDirectory(FileSystem& files, std::string_view path);

}  // namespace platform
