// UpDir: the folder tree of the main window. It holds the folder it has open as text (as the
// program set it or as the user opened it) and shows that folder selected in the tree.
#pragma once

#include <QTreeView>
#include <string>

#include "run/folder_list.h"

class QFileSystemModel;

class FolderTree : public QTreeView, public FolderList {
  Q_OBJECT

 public:
  explicit FolderTree(QWidget* parent = nullptr);

  bool SetDirectory(const std::string& folder) override;
  std::string Directory() const override { return directory_; }

 signals:
  // The user opened a folder (double click or Enter); Directory() names it.
  void FolderOpened();

 private:
  void ShowSelected(const std::string& folder);

  QFileSystemModel* model_;
  std::string directory_;
};
