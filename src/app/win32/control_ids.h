// The control identifiers of the two windows; a test finds each control by its identifier
// (GetDlgItem), as the Qt tests find theirs by name.
#pragma once

namespace win32 {

// Main window "Update-Routine     VELDRA für Windows".
enum MainControl : int {
  kUpDrive = 101,
  kUpDir = 102,
  kPathLabel = 103,
  kEdPath = 104,
  kCbAll = 105,
  kCbSich = 106,
  kCbOhneGPreise = 107,
  kCbReorg = 108,
  kBackupLabel = 109,
  kEdSichPath = 110,
  kBtStart = 111,
  kBtGPreise = 112,
};

// Progress window "aufstat".
enum ProgressControl : int {
  kEdDatei = 201,
  kEdRecNo = 202,
  kLaDS = 203,
  kEdCount = 204,
  kDatPBar = 205,
  kGesPBar = 206,
  kPanel1 = 207,
  kBericht = 208,
  kStatus = 209,
  kBtSchliessen = 210,
  kBtRuecksicherung = 211,
};

// The window classes, for a test that looks for the windows of the program.
inline constexpr wchar_t kMainWindowClass[] = L"VLUpUpdateform";
inline constexpr wchar_t kProgressWindowClass[] = L"VLUpFortschritt";

}  // namespace win32
