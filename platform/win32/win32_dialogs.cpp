#include "platform/win32/win32_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <cstddef>

#include "platform/win32/modal_scope.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_window.h"

namespace platform::win32 {
namespace {

// The record without the fields added after Windows 98 and NT 4, which every version accepts.
constexpr DWORD kSaveRecordSize = offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(OPENFILENAMEW::lpTemplateName);
static_assert(sizeof(void*) != 4 || kSaveRecordSize == 76);

constexpr DWORD kFileBufferSize = MAX_PATH + 1;

UINT IconFlag(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Question: return MB_ICONQUESTION;
    case MessageIcon::None: break;
  }
  return 0;
}

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

HWND Win32Dialogs::OwnerFor(Window* owner) const {
  if (!owner) owner = desktop_.MainWindow();
  if (!owner) return desktop_.ApplicationWindow();
  // A dialog belongs to a top-level window, also when the card sits inside the backdrop.
  return GetAncestor(static_cast<Win32Window*>(owner)->Handle(), GA_ROOT);
}

bool Win32Dialogs::AskSaveFileName(const SaveFileRequest& request, SaveFileAnswer& answer) {
  // Paths are UTF-8; the title and the filter are translated texts in the ANSI code page.
  wchar_t file[kFileBufferSize] = {};
  WideFromUtf8(request.fileName).copy(file, kFileBufferSize - 1);
  const std::wstring folder = WideFromUtf8(request.initialFolder);
  const std::wstring extension = WideFromUtf8(request.defaultExtension);
  const std::wstring title = WideFromAnsi(request.title);
  // "Description|pattern" pairs become the zero-separated list the dialog reads, ending in two zeros.
  std::wstring filter = WideFromAnsi(request.filter);
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.append(2, L'\0');

  OPENFILENAMEW dialog{};
  dialog.lStructSize = kSaveRecordSize;
  dialog.hwndOwner = OwnerFor(request.owner);
  dialog.hInstance = GetModuleHandleW(nullptr);
  dialog.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex) & 0xFFFF;
  dialog.lpstrFile = file;
  dialog.nMaxFile = kFileBufferSize;
  dialog.lpstrInitialDir = OrNull(folder);
  dialog.lpstrTitle = OrNull(title);
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_LONGNAMES;
  dialog.lpstrDefExt = OrNull(extension);
  if (!GetSaveFileNameW(&dialog)) return false;
  answer.path = Utf8FromWide(file);
  answer.filterIndex = static_cast<int>(dialog.nFilterIndex);
  return true;
}

void Win32Dialogs::ShowMessage(Window* owner, const std::string& caption, const std::string& text, MessageIcon icon) {
  ModalScope modal(nullptr);
  MessageBoxA(owner ? OwnerFor(owner) : desktop_.ApplicationWindow(), text.c_str(), caption.c_str(),
              MB_OK | IconFlag(icon));
}

}  // namespace platform::win32
