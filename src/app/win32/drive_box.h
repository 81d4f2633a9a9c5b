// UpDrive: the box of drives above the folder tree (a drop-down list, "C:/").
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

class DriveBox {
 public:
  void Create(HWND parent, int id);
  HWND handle() const { return box_; }
  // Selects the drive that holds `folder`, without reporting a choice.
  void ShowDriveOf(const std::string& folder);
  // The drive the user chose (on CBN_SELCHANGE): its top folder.
  std::string Chosen() const;

 private:
  HWND box_ = nullptr;
};

}  // namespace win32
