// The client folders of an installation, read from the client table mandant.dbf: each record
// names a client's data folder (mandpfad) and the client's code (mkz), which names the
// client's subfolder of the backup folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/alias.h"
#include "xbase/table.h"

namespace update {

// Why a client record is not updated.
enum class ClientRefusal {
  None,
  BadCode,        // the code cannot name the client's backup subfolder (see IsPlainFolderName)
  UnmappedDrive,  // mandpfad names a Windows drive or share that the drive map does not know
  Overlap,        // the folder or the code is another folder's of the run (see folder_overlap.h)
};

struct ClientFolder {
  // mandpfad as a path of this system: UTF-8, '/' for every backslash, a drive letter
  // replaced by its folder from the drive map.
  std::string path;
  std::string code;          // mkz as UTF-8
  std::string written = {};  // mandpfad as the table holds it (UTF-8), for messages
  ClientRefusal refusal = ClientRefusal::None;
  std::string overlap = {};  // for Overlap: with which folder or client (German)
};

// The client's code becomes one folder name inside the backup folder. Refused: a blank code
// (the client's backup would overwrite the main folder's), a path separator, a drive or any
// ':', and "." or "..", all of which would put the backup copies somewhere else.
bool IsPlainFolderName(const std::string& code);

// How the walk reads the client table.
struct ClientRules {
  platform::DriveMap drives;  // the drive map for Windows-style client folders
  bool backup = true;         // the client folders are backed up (cbSich)
};

// From the current record of the open client table on: skips records whose mandpfad is
// blank, and refused records (each reported through `refused`), and answers the next client
// folder, leaving the table on the record after it; nullopt at the end. A blank code is
// refused only when the client is to be backed up: it names no backup subfolder of its own,
// and nothing else depends on it.
std::optional<ClientFolder> NextClientFolder(
    xbase::Table& clients, const ClientRules& rules,
    const std::function<void(const ClientFolder&)>& refused);

// The message and protocol text for a refused client.
std::string RefusedClientText(const ClientFolder& client);

}  // namespace update
