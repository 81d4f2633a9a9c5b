// The cause of a failure as the update's messages name it: in capitals, after the failure
// ("DATEI KONNTE NICHT ERSTELLT WERDEN, KEIN SPEICHERPLATZ"). The protocol keeps the whole
// message of the failure; the screen gets the cause a shop can act on.
#pragma once

#include <exception>
#include <string>

// What failed: creating or writing a file, or opening one (where a refused access need not be
// about writing).
enum class Attempt { Write, Open };

// The cause in capitals: "DIE DATEI IM ZUGRIFF" (another program holds the file), "KEIN
// SPEICHERPLATZ", "KEINE SCHREIBBERECHTIGUNG" ("ZUGRIFF VERWEIGERT" for an open),
// "DATENTRÄGER SCHREIBGESCHÜTZT", "DATEI BESCHÄDIGT", or the German text of another system
// error. Empty when the failure carries none of these (then its own message says what went
// wrong).
std::string FailureCause(const std::exception& e, Attempt attempt = Attempt::Write);

// `failure` followed by its cause: ", " and the cause when there is one, else a second line
// with the failure's own message.
std::string WithFailureCause(const std::string& failure, const std::exception& e,
                             Attempt attempt = Attempt::Write);

// True when another program holds the file (the one cause that "IM ZUGRIFF" names).
bool InUseByAnother(const std::exception& e);

// True when a file's content contradicts its format.
bool Damaged(const std::exception& e);

// True when the failure is one of the whole data folder `folder` rather than of one table: the
// folder is gone, the disk or the quota is full, or the file system is read-only. No further
// table of that folder can be updated then.
bool FolderWideFailure(const std::exception& e, const std::string& folder);
