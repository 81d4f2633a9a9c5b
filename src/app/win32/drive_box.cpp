/*
 * Fills a drop-down list with the system's drives and translates between its entries and folder
 * paths. Entries are stored in the form DriveOf returns, so a folder's drive can be looked up by
 * plain text comparison.
 */
#include "app/win32/drive_box.h"

#include <commctrl.h>

#include "app/win32/controls.h"
#include "app/win32/folder_path.h"
#include "platform/fs.h"

namespace win32 {

void DriveBox::Create(HWND parent, int id) {
  box_ = MakeControl(parent, WC_COMBOBOXW, "",
                     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, id);
  wchar_t drives[512] = {};
  const DWORD length = ::GetLogicalDriveStringsW(511, drives);
  // The buffer holds null-terminated strings one after another, closed by an empty one; each step
  // jumps over a string and its null.
  for (const wchar_t* drive = drives; length > 0 && *drive != L'\0'; drive += wcslen(drive) + 1) {
    const std::wstring root = Wide(DriveOf(Narrow(drive)));
    ::SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(root.c_str()));
  }
  ShowDriveOf(platform::CurrentFolder());
}

void DriveBox::ShowDriveOf(const std::string& folder) {
  if (box_ == nullptr) return;
  const std::wstring drive = Wide(DriveOf(platform::ResolvePath(folder)));
  if (drive.empty()) return;
  // The search with -1 covers the whole list and ignores case. A drive that is not listed leaves
  // the selection as it was.
  const LRESULT index = ::SendMessageW(box_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(drive.c_str()));
  // Selecting by message reports no choice.
  if (index != CB_ERR) ::SendMessageW(box_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string DriveBox::Chosen() const {
  const LRESULT index = ::SendMessageW(box_, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return {};
  const LRESULT length = ::SendMessageW(box_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  ::SendMessageW(box_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  // Drops the closing null that the list box wrote into the text.
  text.resize(wcslen(text.c_str()));
  return Narrow(text);
}

}  // namespace win32
