// The application's cursors: the card cursor slot, the application-wide screen cursor that
// overrides every window's own, and the refresh that shows a change at once.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace platform::win32 {

class CursorTable {
 public:
  CursorTable();
  ~CursorTable();
  CursorTable(const CursorTable&) = delete;
  CursorTable& operator=(const CursorTable&) = delete;

  void UseHandForCardCursor();
  bool LoadCardCursor(const std::string& path);
  void SetScreenCursor(ScreenCursor cursor);

  // The cursor a window of this shape shows; an empty card slot shows the arrow.
  HCURSOR ForShape(CursorShape shape) const;
  // The screen cursor while it overrides the windows' own, else nullptr.
  HCURSOR Override() const;

  // Lets the window under the mouse set its cursor again, if it belongs to this thread.
  static void Refresh();

 private:
  void ReleaseCardCursor();

  HCURSOR cardCursor_ = nullptr;
  bool cardCursorLoaded_ = false;  // loaded from a file, so ours to destroy
  ScreenCursor screenCursor_ = ScreenCursor::Default;
};

}  // namespace platform::win32
