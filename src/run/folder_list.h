// The folder list `UpDir` of the main window: the front end shows it (a folder tree in the
// window, nothing on the terminal); the start-up sets its folder and reads back the folder it
// has open.
#pragma once

#include <string>

class FolderList {
 public:
  virtual ~FolderList() = default;
  // Opens `folder`. Answers false, leaving the list as it was, when the list cannot show it
  // (the folder does not exist).
  virtual bool SetDirectory(const std::string& folder) = 0;
  // The folder the list has open: as it was set or picked, without a trailing separator
  // (except for the top folder itself).
  virtual std::string Directory() const = 0;
};

// A folder list without a window: it keeps the folder as text. It starts on the current
// working folder, like a folder tree that opens where the program was started.
class PlainFolderList : public FolderList {
 public:
  PlainFolderList();
  bool SetDirectory(const std::string& folder) override;
  std::string Directory() const override { return directory_; }

 private:
  std::string directory_;
};

// The form in which a folder list holds `folder`: one trailing separator removed, except
// from the top folder.
std::string FolderListForm(const std::string& folder);
