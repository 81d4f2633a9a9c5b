// The walk over the data folders of an installation, shared by the structure update and its
// check-only pass: the main data folder first, then the data folder of every client that the
// client table mandant.dbf lists, each with its own subfolder of the backup folder. Within a
// data folder, the table list is walked slot by slot with the progress bars moving.
//
// What happens at each step is the caller's FolderWork: the update creates folders, backs up
// and rebuilds tables; the check-only pass reports and changes nothing. The order of the
// folders, the client table and the paths are the walk's alone, so the two cannot drift apart.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "update/client_folders.h"
#include "xbase/table.h"

class TFortschritt;

namespace update {

class FolderWork {
 public:
  virtual ~FolderWork() = default;
  // `run.cPath` holds no settings table: it is an installation or client root whose data live
  // in its "daten" folder, which the walk enters next.
  virtual void RootWithoutData(TFortschritt& run) = 0;
  // The work in the data folder run.cPath (run.cOldPath and run.cSichPath set). Answers false
  // to end the walk here.
  virtual bool DataFolder(TFortschritt& run) = 0;
  // Opens the client table mandant.dbf of run.cMandPath in `clients` (the walk's own component,
  // closed when the walk ends) on its first record; false when there is no client table (the
  // walk then ends after the main data folder). Called until it answers true.
  virtual bool OpenClientTable(TFortschritt& run, xbase::Table& clients) = 0;
  // A client record that names no usable folder or code; the walk goes on with the next.
  virtual void RefusedClient(TFortschritt& run, const ClientFolder& client) = 0;
  // DataFolder ended the walk early: the client folders that it did not reach.
  virtual void WalkEnded(TFortschritt& run, const std::vector<ClientFolder>& not_reached) {
    (void)run;
    (void)not_reached;
  }
};

// Sets up the run (engine settings, table list), starts at the data path of the main window
// (run.cMandPath: the main data folder, where the client table lives) and hands every data
// folder to `work`. Failures of `work` are not caught.
void WalkDataFolders(TFortschritt& run, FolderWork& work);

// Hands every non-blank slot of the table list to `table` (slot number and name), in order,
// with the overall bar moving one step per slot and, when `name_in_window`, the slot's name in
// the progress window.
void WalkTableList(TFortschritt& run,
                   const std::function<void(size_t slot, const std::string& name)>& table,
                   bool name_in_window = true);

}  // namespace update
