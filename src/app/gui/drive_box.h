// UpDrive: the box of drives (mount points) above the folder tree.
#pragma once

#include <QComboBox>
#include <string>

class DriveBox : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveBox(QWidget* parent = nullptr);
  // Selects the drive that holds `folder`, without reporting a choice.
  void ShowDriveOf(const std::string& folder);

 signals:
  // The user chose a drive; `root` is its top folder.
  void DriveChosen(const std::string& root);
};
