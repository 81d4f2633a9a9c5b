/*
 * Sets up and updates the demo installation and compares its table files. Folders are read into
 * maps of lower-case file name to whole content, so a snapshot taken before a run can be compared
 * with a later one after the files on disk have changed.
 */
#include "restore_installation.h"

#include <gtest/gtest.h>

#include <set>

#include "base/letters.h"
#include "demo/installation.h"
#include "support/temp_dir.h"

namespace restore_test {

namespace fs = std::filesystem;

void WriteInstallation(const std::string& veldra) {
  demo::WriteInstallation(veldra);
  fs::create_directories(veldra + "/StruUp");
}

TableFiles ReadTableFiles(const std::string& folder) {
  TableFiles files;
  // Not recursive, so tables in subfolders such as alt stay out; a missing folder throws.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = base::LowerAscii(entry.path().filename().string());
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string extension = name.substr(dot + 1);
    if (extension != "dbf" && extension != "smt" && extension != "nsx" && extension != "lfn") {
      continue;
    }
    files[name] = testing_support::ReadFile(entry.path().string());
  }
  return files;
}

std::map<std::string, TableFiles> ReadInstallation(const std::string& veldra) {
  std::map<std::string, TableFiles> folders;
  for (const std::string& folder : RestoredFolders()) {
    folders[folder] = ReadTableFiles(veldra + "/" + folder);
  }
  return folders;
}

std::string StemOf(const std::string& name) {
  // Without a dot, rfind gives npos and the whole name is the stem.
  return name.substr(0, name.rfind('.'));
}

std::vector<std::string> TableSetDifferences(const TableFiles& before, const TableFiles& now) {
  std::set<std::string> stems;
  for (const auto& [name, content] : before) stems.insert(StemOf(name));
  std::vector<std::string> differences;
  for (const auto& [name, content] : before) {
    const auto it = now.find(name);
    if (it == now.end()) {
      differences.push_back(name + ": fehlt");
    } else if (it->second != content) {
      differences.push_back(name + ": anders");
    }
  }
  for (const auto& [name, content] : now) {
    // With only artikel.dbf before, a new artikel.smt is reported, but a new arzt.dbf is not, as
    // its stem is unknown.
    if (stems.count(StemOf(name)) && !before.count(name)) {
      differences.push_back(name + ": zusätzlich");
    }
  }
  return differences;
}

void Update(const std::string& veldra) {
  WholeRun update(veldra);
  update.run.FormActivate();
  std::string shown;
  for (const auto& s : update.dialogs.shown) shown += s.caption + ": " + s.text + "\n";
  // A failed ASSERT only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(update.run.Finished()) << shown;
  // Finished() also holds for runs that ended with problems; the end text tells them apart.
  ASSERT_EQ(update.view.end_text, "Programmupdate beendet.") << shown;
}

}  // namespace restore_test
