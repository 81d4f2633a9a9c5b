// UpDir: the folder tree of the main window (a tree view control). The drives are its top
// level; a folder's subfolders are read when it is opened in the tree, sorted by name. It
// holds the folder it has open as text (as the program set it or the user opened it) and
// shows that folder selected and in the middle of the view.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "run/folder_list.h"

namespace win32 {

// The text of an item of a tree view control.
std::string ItemText(HWND tree, HTREEITEM item);

class FolderTree : public FolderList {
 public:
  FolderTree();
  // Creates the control in `parent` (before that the tree only keeps its folder as text).
  void Create(HWND parent, int id);
  HWND handle() const { return tree_; }

  bool SetDirectory(const std::string& folder) override;
  std::string Directory() const override { return directory_; }

  // The user opened a folder (double click or Enter); Directory() names it.
  std::function<void()> folder_opened;

  // The tree's notifications (WM_NOTIFY from the control) go here.
  LRESULT Notify(const NMHDR& header);

 private:
  HTREEITEM AddItem(HTREEITEM parent, const std::string& name, const std::string& path);
  // Reads the subfolders of `item` once.
  void Fill(HTREEITEM item);
  HTREEITEM ChildNamed(HTREEITEM parent, const std::string& name);
  void ShowSelected(const std::string& folder);
  std::string PathOf(HTREEITEM item) const;
  void Open(HTREEITEM item);

  HWND tree_ = nullptr;
  std::string directory_;
  // Item parameters index these: the folder's path, whether its subfolders were read.
  std::vector<std::string> paths_;
  std::vector<bool> filled_;
};

}  // namespace win32
