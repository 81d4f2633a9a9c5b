#include "app/gui/folder_tree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/fs.h"

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QString());
  setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  // Folders by name, as a person looks for them.
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QTreeView::activated, this, [this](const QModelIndex& index) {
    directory_ = FolderListForm(model_->filePath(index).toStdString());
    emit FolderOpened();
  });
  // The folders come in the background and are sorted a moment after they were read; rows
  // inserted or re-sorted above the selected folder push it down, so it is brought back into
  // view after each of these (queued: once the view has taken the change in).
  const auto keep_in_view = [this] { KeepSelectedInView(); };
  connect(model_, &QFileSystemModel::directoryLoaded, this, keep_in_view, Qt::QueuedConnection);
  connect(model_, &QAbstractItemModel::layoutChanged, this, keep_in_view, Qt::QueuedConnection);
  connect(model_, &QAbstractItemModel::rowsInserted, this, keep_in_view, Qt::QueuedConnection);
  directory_ = QDir::currentPath().toStdString();
  ShowSelected(directory_);
}

bool FolderTree::SetDirectory(const std::string& folder) {
  if (!platform::DirectoryExists(folder)) return false;
  // The list shows the folder as it is spelled on disk.
  directory_ = FolderListForm(platform::ResolvePath(folder));
  follow_selected_ = true;
  ShowSelected(directory_);
  return true;
}

void FolderTree::setPreferredHeight(int height) {
  preferred_height_ = height;
  updateGeometry();
}

QSize FolderTree::sizeHint() const {
  return QSize(600, preferred_height_);
}

void FolderTree::ShowSelected(const std::string& folder) {
  // The folder may be spelled in another case than on disk (upper-cased default paths).
  const QModelIndex index = model_->index(QString::fromStdString(platform::ResolvePath(folder)));
  if (!index.isValid()) return;
  for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
    expand(above);
  }
  setCurrentIndex(index);
  expand(index);
  scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderTree::KeepSelectedInView() {
  if (!follow_selected_ || !currentIndex().isValid()) return;
  scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

void FolderTree::keyPressEvent(QKeyEvent* event) {
  follow_selected_ = false;
  QTreeView::keyPressEvent(event);
}

void FolderTree::mousePressEvent(QMouseEvent* event) {
  follow_selected_ = false;
  QTreeView::mousePressEvent(event);
}

void FolderTree::wheelEvent(QWheelEvent* event) {
  follow_selected_ = false;
  QTreeView::wheelEvent(event);
}
