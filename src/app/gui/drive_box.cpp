/*
 * Fills a combo box with the roots of the mounted volumes and keeps its selection in step with a
 * folder. A choice by the user is passed on as DriveChosen, while a selection made by the program
 * is not.
 */
#include "app/gui/drive_box.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStringList>

#include "platform/fs.h"

DriveBox::DriveBox(QWidget* parent) : QComboBox(parent) {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) {
      roots << volume.rootPath();
    }
  }
  roots.sort();
  addItems(roots);
  ShowDriveOf(QDir::currentPath().toStdString());
  // Qt emits activated only for a choice by the user, not for setCurrentIndex.
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit DriveChosen(itemText(index).toStdString()); });
}

void DriveBox::ShowDriveOf(const std::string& folder) {
  const QString root =
      QStorageInfo(QString::fromStdString(platform::ResolvePath(folder))).rootPath();
  const int index = findText(root);
  // A volume mounted after the box was filled is not in the list; the selection then stays as it
  // was.
  if (index < 0) return;
  const QSignalBlocker blocker(this);
  setCurrentIndex(index);
}
