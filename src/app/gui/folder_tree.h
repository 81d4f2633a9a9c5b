// UpDir: the folder tree of the main window. It holds the folder it has open as text (as the
// program set it or as the user opened it) and shows that folder selected and in view.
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

  // The height the tree asks for when the screen has room for it.
  void setPreferredHeight(int height);
  QSize sizeHint() const override;

 signals:
  // The user opened a folder (double click or Enter); Directory() names it.
  void FolderOpened();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void ShowSelected(const std::string& folder);
  // Brings the selected folder into view again: the folders above it are read in the
  // background and push it down as they arrive.
  void KeepSelectedInView();

  QFileSystemModel* model_;
  std::string directory_;
  int preferred_height_ = 220;
  // Until the user moves in the tree himself, the selected folder is kept in view.
  bool follow_selected_ = true;
};
