// What the structure update and its check-only pass share: the engine settings and the table
// list of a run, the protocol's start line, and the data folder a path stands for.
#pragma once

#include <string>

class TFortschritt;
class TUpdateform;

namespace update {

// Engine environment (error level 2, records marked deleted hidden, no optimistic buffering)
// and the table list aDatei.
void PrepareRun(TFortschritt& run);

// The options of the main window as one protocol line, the folders spelled as on disk.
std::string DescribeOptions(const TUpdateform& form);

// Whether `folder` is a data folder: it holds the settings table vardat.dbf. A folder that
// does not is an installation or client root whose data live in its "daten" folder.
bool IsDataFolder(const std::string& folder);

// The backup folder of the main window, spelled as on disk, without a trailing separator: the
// folder that holds the backup generations.
std::string BackupRoot(const TUpdateform& form);

}  // namespace update
