// The first half of a restore run: which data folders there are, with their backup folders,
// and what a restore would do in each (the backup read and compared with the data folder, the
// result reported to the view and the protocol), and the question that asks for it.
#pragma once

#include <string>
#include <vector>

#include "files/backup_contents.h"
#include "files/restore_table.h"

class TFortschritt;

namespace update {

struct PlannedTable {
  const files::BackupTable* table;  // in its RestoreFolder's contents: the folder is not copied
  files::TableComparison comparison;
};

// One data folder of the installation with its backup and the plan for it.
struct RestoreFolder {
  std::string data, backup, old;
  bool client = false;
  files::BackupContents contents;
  std::vector<PlannedTable> tables;
  bool offered = false;
  std::string refusal;  // why the folder is not restored (a problem of the run)
};

// The main data folder and every client folder of mandant.dbf, each with its backup folder
// (the main one, or the subfolder named after the client's code); refused clients with the
// reason. Reads the client table without changing it.
std::vector<RestoreFolder> CollectRestoreFolders(TFortschritt& run);

// Reads the folder's backup, compares it with the data folder (folder.tables, folder.offered,
// folder.refusal) and reports what a restore would do there. Answers the folder's lines for the
// question; empty for a client without a backup of its own.
std::string PlanFolder(TFortschritt& run, RestoreFolder& folder);

// The question before the restore, with the summaries of PlanFolder.
std::string RestoreQuestion(const std::vector<std::string>& summaries);

// A line of the plan: to the protocol and to the view's report.
void Report(TFortschritt& run, const std::string& line);

}  // namespace update
