// The restore run ("Rücksicherung", `vlup --ruecksicherung`): puts the backup that the update's
// backup pass made back into the main data folder and into every client folder that has a
// subfolder in the backup, table by table.
//
// It first reads every backup and compares it with the data folders, shows what it would do
// (the backup's date and folder, the number of tables, the files that differ) in the progress
// view and the protocol, and asks once (Abfrage). Then, per data folder, it holds the run marker
// (files/run_marker.h) and puts every table set that differs back as one unit
// (files/restore_table.h), its present files first copied to the folder's old-copy folder
// "alt". A table in use, or one whose backup file does not match the backup's manifest, is
// reported and left as it is. The outcome goes to the run's tally, as an update's does.
//
// Backups with an incomplete or damaged manifest are not offered; a backup made before
// manifests existed is offered with a warning (its files cannot be checked).
//
// With Updateform.check_only it only reports what it would do and changes nothing.
#pragma once

class TFortschritt;

namespace update {

// Called by TFortschritt::FormActivate when Updateform.restore is set. Answers false
// when nothing was started: no backup to restore, or the question was answered No. Failures
// that no step catches propagate, as in the update.
bool RestoreRun(TFortschritt& run);

}  // namespace update
