// card_block_check PATH...: fails when any program file holds a card block. A player built
// without a card must not take its own bytes for one. Folders are searched for program files:
// executable files and files ending in ".exe".
#include <cstdio>
#include <filesystem>
#include <string>

#include "document/card_block_finder.h"
#include "platform/card_files.h"

namespace fs = std::filesystem;

namespace {

bool IsProgram(const fs::directory_entry& entry) {
  if (!entry.is_regular_file()) return false;
  if (entry.path().extension() == ".exe") return true;
  return (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// Returns how many programs hold a block; counts the files looked at.
int CheckFile(const fs::path& path, int& checked) {
  std::string bytes;
  if (platform::ReadWholeFile(platform::DiskFiles(), path.string(), bytes) != platform::FileReadResult::Read) {
    std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
    return 1;
  }
  ++checked;
  int64_t offset = document::FindCardBlock(bytes);
  if (offset < 0) return 0;
  std::fprintf(stderr, "%s holds a card block at offset %lld\n", path.string().c_str(),
               static_cast<long long>(offset));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int failures = 0;
  int checked = 0;
  for (int i = 1; i < argc; ++i) {
    fs::path path = argv[i];
    if (!fs::is_directory(path)) {
      failures += CheckFile(path, checked);
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
      if (IsProgram(entry)) failures += CheckFile(entry.path(), checked);
    }
  }
  std::printf("%d program files checked, %d with a card block\n", checked, failures);
  return failures == 0 && checked > 0 ? 0 : 1;
}
