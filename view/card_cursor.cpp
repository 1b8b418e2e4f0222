#include "view/card_cursor.h"

#include <vector>

#include "platform/temp_files.h"

namespace view {

void ResetCardCursor(platform::Platform& platform) { platform.UseHandForCardCursor(); }

void LoadCardCursor(platform::Platform& platform, const std::string& tempPath,
                    const document::Bytes& cursorFile) {
  platform::FileSystem& files = platform.Files();
  if (!platform::ForceDeleteFile(files, tempPath)) return;
  // A file that could not be written does not load either, which empties the slot.
  files.WriteWholeFile(tempPath, std::vector<uint8_t>(cursorFile.begin(), cursorFile.end()));
  platform.LoadCardCursor(tempPath);
  platform::ForceDeleteFile(files, tempPath);
}

}  // namespace view
