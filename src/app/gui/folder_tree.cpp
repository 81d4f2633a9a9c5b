#include "app/gui/folder_tree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

#include "platform/fs.h"

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QString());
  setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeView::activated, this, [this](const QModelIndex& index) {
    directory_ = FolderListForm(model_->filePath(index).toStdString());
    emit FolderOpened();
  });
  directory_ = QDir::currentPath().toStdString();
  ShowSelected(directory_);
}

bool FolderTree::SetDirectory(const std::string& folder) {
  if (!platform::DirectoryExists(folder)) return false;
  // The list shows the folder as it is spelled on disk.
  directory_ = FolderListForm(platform::ResolvePath(folder));
  ShowSelected(directory_);
  return true;
}

void FolderTree::ShowSelected(const std::string& folder) {
  // The folder may be spelled in another case than on disk (upper-cased default paths).
  const QModelIndex index = model_->index(QString::fromStdString(platform::ResolvePath(folder)));
  if (!index.isValid()) return;
  setCurrentIndex(index);
  expand(index);
  scrollTo(index);
}
