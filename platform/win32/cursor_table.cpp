/*
 * Chooses which cursor handle to show and tracks which one must be destroyed. A screen cursor set
 * to waiting or starting wins; otherwise the window under the mouse is asked to choose again, so a
 * change shows without the mouse moving.
 */
#include "platform/win32/cursor_table.h"

#include "platform/win32/wide_text.h"

namespace platform::win32 {

CursorTable::CursorTable() { UseHandForCardCursor(); }

CursorTable::~CursorTable() { ReleaseCardCursor(); }

void CursorTable::ReleaseCardCursor() {
  // Cursors from LoadCursorA are shared system ones and must not be destroyed; the flag marks a
  // handle that came from a file.
  if (cardCursorLoaded_ && cardCursor_) DestroyCursor(cardCursor_);
  cardCursor_ = nullptr;
  cardCursorLoaded_ = false;
}

void CursorTable::UseHandForCardCursor() {
  ReleaseCardCursor();
  cardCursor_ = LoadCursorA(nullptr, IDC_HAND);
  Refresh();
}

bool CursorTable::LoadCardCursor(const std::string& path) {
  HCURSOR loaded = LoadCursorFromFileW(WideFromUtf8(path).c_str());
  // Take the old cursor off the screen before it is destroyed.
  HCURSOR old = cardCursor_;
  const bool oldLoaded = cardCursorLoaded_;
  // Stored even when loading failed: the slot is then empty and ForShape falls back to the arrow,
  // so a false result does not mean the old cursor was kept.
  cardCursor_ = loaded;
  cardCursorLoaded_ = loaded != nullptr;
  Refresh();
  if (oldLoaded && old) DestroyCursor(old);
  return loaded != nullptr;
}

void CursorTable::SetScreenCursor(ScreenCursor cursor) {
  screenCursor_ = cursor;
  if (HCURSOR shown = Override()) {
    SetCursor(shown);
  } else {
    Refresh();
  }
}

HCURSOR CursorTable::ForShape(CursorShape shape) const {
  switch (shape) {
    case CursorShape::Hand: return LoadCursorA(nullptr, IDC_HAND);
    case CursorShape::CardCursor:
      if (cardCursor_) return cardCursor_;
      break;
    case CursorShape::Arrow: break;
  }
  return LoadCursorA(nullptr, IDC_ARROW);
}

HCURSOR CursorTable::Override() const {
  switch (screenCursor_) {
    case ScreenCursor::Wait: return LoadCursorA(nullptr, IDC_WAIT);
    case ScreenCursor::AppStarting: return LoadCursorA(nullptr, IDC_APPSTARTING);
    case ScreenCursor::Default: break;
  }
  return nullptr;
}

void CursorTable::Refresh() {
  POINT position;
  if (!GetCursorPos(&position)) return;
  HWND window = WindowFromPoint(position);
  // Sending to a window of another thread would wait for that thread to answer.
  if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  // WM_SETCURSOR needs the hit-test code in its low word, so the window is asked which of its
  // parts lies under the mouse, as on a real mouse move.
  const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(position.x, position.y));
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

}  // namespace platform::win32
