// The whole-file operations of a run: deploying a release file, copying one file between two
// folders, backup copies, old copies before a rebuild and their deletion. Each reports through
// the run context and keeps no state of its own.
#pragma once

#include <string>

class RunContext;

namespace files {

// Copies the release file `cZDatei` from the update folder into the folder `cZPfad` (with a
// trailing separator). Silent: a release without the file, or a target that cannot be
// written, leaves the installed copy alone.
void DeployFile(RunContext& run, const std::string& cZPfad, const std::string& cZDatei);

// Copies `cDatei` from `cQPfad` to `cZPfad` (both with a trailing separator), over an
// existing file only with `lOverWrite`; with `lMeldung` a missing source or a failed copy is
// shown.
void CopyOneFile(RunContext& run, const std::string& cQPfad, const std::string& cZPfad,
                 const std::string& cDatei, bool lOverWrite, bool lMeldung);

// Backs up `cDatei` of the folder `cTabPath` into the run's backup folder (cSichPath), or links
// it to its unchanged copy in the previous backup; a copy that is not made complete and equal
// is listed in the run's backup_failures.
void BackUpFile(RunContext& run, const std::string& cDatei, const std::string& cTabPath);

// Deletes the old copy `cDatei` (a path), unless an interrupted run may have put its table in
// place already.
void DeleteOldCopy(RunContext& run, const std::string& cDatei);

// Copies `cDatei` of `cTabPath` into the old-copy folder `cAltPath`. False when the copy was not
// made (a missing source is no failure): the rebuild then keeps the table's structure.
bool CopyToOldFolder(RunContext& run, const std::string& cDatei, const std::string& cTabPath,
                     const std::string& cAltPath);

}  // namespace files
