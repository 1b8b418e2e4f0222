// Where the program may load DLLs from. A card arrives by mail and runs from wherever it was
// saved, often a downloads folder full of other people's files: a DLL planted there must never
// be loaded in its stead.
#pragma once

namespace platform::win32 {

// Limits every later DLL load of the process to the system folder. Call first, before anything
// loads a DLL. Systems without that setting at least leave the current folder out.
void RestrictDllSearchToSystemFolder();

}  // namespace platform::win32
