/*
 * Shows the drives and their folders in a tree view that is filled level by level. Each item
 * carries an index into paths_ and filled_, so its path is looked up and not rebuilt from the
 * captions. Expanding an item, or walking to a folder in ShowSelected, calls Fill, which reads a
 * level once. SetDirectory changes the open folder silently, while a double click or Enter goes
 * through Open and reports it by folder_opened.
 */
#include "app/win32/folder_tree.h"

#include <algorithm>

#include "app/win32/controls.h"
#include "app/win32/folder_path.h"
#include "platform/fs.h"
#include "platform/windows_system.h"

namespace win32 {

namespace {

// The subfolders of `folder` that a person looks for (not hidden, not "." and ".."), by name.
std::vector<std::string> Subfolders(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = platform::windows::WidePath(JoinFolderPath(folder, {"*"}));
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchLimitToDirectories, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return {};
  do {
    const std::wstring name = found.cFileName;
    // The search option for directories is only a hint to the file system, so files still have to
    // be sorted out here.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) continue;
    if (name == L"." || name == L"..") continue;
    names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  // Sorted while still UTF-16, by the user's language and without regard to case, because the
  // system's comparison takes wide text.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
           CSTR_LESS_THAN;
  });
  std::vector<std::string> out;
  for (const std::wstring& name : names) out.push_back(Narrow(name));
  return out;
}

bool SameName(const std::string& a, const std::string& b) {
  return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, Wide(a).c_str(), -1,
                          Wide(b).c_str(), -1) == CSTR_EQUAL;
}

}  // namespace

std::string ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = text;
  data.cchTextMax = MAX_PATH;
  TreeView_GetItem(tree, &data);
  return Narrow(text);
}

FolderTree::FolderTree() : directory_(platform::CurrentFolder()) {}

void FolderTree::Create(HWND parent, int id) {
  tree_ = MakeControl(
      parent, WC_TREEVIEWW, "",
      WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
      id, WS_EX_CLIENTEDGE);
  // The drives at the top.
  wchar_t drives[512] = {};
  const DWORD length = ::GetLogicalDriveStringsW(511, drives);
  for (const wchar_t* drive = drives; length > 0 && *drive != L'\0'; drive += wcslen(drive) + 1) {
    const std::string root = SplitFolderPath(Narrow(drive)).root;
    // The caption loses the closing slash ("C:"), but the stored path keeps it ("C:/"), since that
    // is the drive's top folder.
    AddItem(TVI_ROOT, root.substr(0, root.size() - 1), root);
  }
}

// A folder that does not exist changes nothing and gives false. Before Create only the text is
// updated, because ShowSelected returns at once without a control; the main window therefore sets
// the same directory again after building the tree.
bool FolderTree::SetDirectory(const std::string& folder) {
  if (!platform::DirectoryExists(folder)) return false;
  // The list shows the folder as it is spelled on disk.
  directory_ = FolderListForm(platform::ResolvePath(folder));
  ShowSelected(directory_);
  return true;
}

// Both vectors grow together and entries are never removed, so the index stored in the item stays
// valid for the life of the tree. The new item goes last, which keeps the order of the caller.
HTREEITEM FolderTree::AddItem(HTREEITEM parent, const std::string& name, const std::string& path) {
  paths_.push_back(path);
  filled_.push_back(false);
  const std::wstring text = Wide(name);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.lParam = static_cast<LPARAM>(paths_.size() - 1);
  // Whether there are subfolders is found out when the folder is opened.
  insert.item.cChildren = 1;
  return TreeView_InsertItem(tree_, &insert);
}

std::string FolderTree::PathOf(HTREEITEM item) const {
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  if (!TreeView_GetItem(tree_, &data)) return {};
  const auto index = static_cast<size_t>(data.lParam);
  return index < paths_.size() ? paths_[index] : std::string();
}

void FolderTree::Fill(HTREEITEM item) {
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  if (!TreeView_GetItem(tree_, &data)) return;
  const auto index = static_cast<size_t>(data.lParam);
  if (index >= filled_.size() || filled_[index]) return;
  // Marked before reading, so a folder is read at most once, even if it turns out empty or
  // unreadable. Folders created later do not appear under an item already filled.
  filled_[index] = true;
  // A copy, not a reference: AddItem appends to paths_, which may move its strings in memory.
  const std::string folder = paths_[index];
  const std::vector<std::string> names = Subfolders(folder);
  for (const std::string& name : names) AddItem(item, name, JoinFolderPath(folder, {name}));
  if (names.empty()) {
    // Takes away the expand button that AddItem gave the item on trust.
    data.mask = TVIF_CHILDREN;
    data.cChildren = 0;
    TreeView_SetItem(tree_, &data);
  }
}

HTREEITEM FolderTree::ChildNamed(HTREEITEM parent, const std::string& name) {
  for (HTREEITEM child = TreeView_GetChild(tree_, parent); child != nullptr;
       child = TreeView_GetNextSibling(tree_, child)) {
    if (SameName(ItemText(tree_, child), name)) return child;
  }
  return nullptr;
}

// Walks from the drive down one name at a time and selects the deepest folder it can find. A
// missing or hidden folder on the way ends the walk at its parent, while directory_ still holds
// the full path. Without a matching drive, such as for a network share that has no drive letter,
// the selection stays as it is.
void FolderTree::ShowSelected(const std::string& folder) {
  if (tree_ == nullptr) return;
  // The folder may be spelled in another case than on disk (upper-cased default paths).
  const FolderSteps steps = SplitFolderPath(platform::ResolvePath(folder));
  HTREEITEM item = nullptr;
  for (HTREEITEM drive = TreeView_GetRoot(tree_); drive != nullptr;
       drive = TreeView_GetNextSibling(tree_, drive)) {
    if (SameName(PathOf(drive), steps.root)) item = drive;
  }
  if (item == nullptr) return;
  for (const std::string& name : steps.names) {
    // The children must exist before ChildNamed can search them; the expansion that follows finds
    // the level already filled.
    Fill(item);
    const HTREEITEM child = ChildNamed(item, name);
    if (child == nullptr) break;
    TreeView_Expand(tree_, item, TVE_EXPAND);
    item = child;
  }
  Fill(item);
  TreeView_SelectItem(tree_, item);
  TreeView_Expand(tree_, item, TVE_EXPAND);
  // In the middle of the view: the first visible row half a view above it.
  TreeView_EnsureVisible(tree_, item);
  HTREEITEM first = item;
  // With 11 rows in view the loop goes up 5 rows from the selected item, or fewer when it reaches
  // the top of the tree.
  const int half = static_cast<int>(TreeView_GetVisibleCount(tree_)) / 2;
  for (int i = 0; i < half; ++i) {
    const HTREEITEM above = TreeView_GetPrevVisible(tree_, first);
    if (above == nullptr) break;
    first = above;
  }
  TreeView_Select(tree_, first, TVGN_FIRSTVISIBLE);
  // Deep folders scroll the view sideways to show the selected name; the drives stay in view.
  ::SendMessageW(tree_, WM_HSCROLL, SB_LEFT, 0);
}

void FolderTree::Open(HTREEITEM item) {
  if (item == nullptr) return;
  directory_ = FolderListForm(PathOf(item));
  if (folder_opened) folder_opened();
}

LRESULT FolderTree::Notify(const NMHDR& header) {
  switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
      // The children are added before the tree expands the item; returning 0 lets the expansion go
      // on.
      if (change.action == TVE_EXPAND) Fill(change.itemNew.hItem);
      return 0;
    }
    case NM_CUSTOMDRAW: {
      // The selected folder in the colours of a selection also when the tree has no focus
      // (the user looks at it before he clicks anywhere).
      auto& draw = const_cast<NMTVCUSTOMDRAW&>(reinterpret_cast<const NMTVCUSTOMDRAW&>(header));
      // Asks for a further notification per item; without it the branch below would never be
      // reached.
      if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
          reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec) == TreeView_GetSelection(tree_)) {
        // With the selected and focus states left on, the control would draw its own colours over
        // the two set here.
        draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
        draw.clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        draw.clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
      }
      return CDRF_DODEFAULT;
    }
    case NM_DBLCLK:
      Open(TreeView_GetSelection(tree_));
      return 0;
    case NM_RETURN:
      Open(TreeView_GetSelection(tree_));
      // A nonzero result tells the tree that Enter has been dealt with, so it does no processing
      // of its own.
      return 1;
    default:
      return 0;
  }
}

}  // namespace win32
