#include "run/folder_list.h"

#include "platform/fs.h"

PlainFolderList::PlainFolderList() {
  directory_ = platform::CurrentFolder();
}

bool PlainFolderList::SetDirectory(const std::string& folder) {
  if (!platform::DirectoryExists(folder)) return false;
  // The list shows the folder as it is spelled on disk.
  directory_ = FolderListForm(platform::ResolvePath(folder));
  return true;
}

std::string FolderListForm(const std::string& folder) {
  if (folder.size() > 1 && folder.back() == platform::kSeparator) {
    return folder.substr(0, folder.size() - 1);
  }
  return folder;
}
