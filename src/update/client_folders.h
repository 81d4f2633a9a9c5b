// The client folders of an installation, read from the client table mandant.dbf: each record
// names a client's data folder (mandpfad) and the client's code (mkz), which names the
// client's subfolder of the backup folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "xbase/table.h"

namespace update {

struct ClientFolder {
  std::string path;  // mandpfad as a path: UTF-8, with '/' for every backslash
  std::string code;  // mkz as UTF-8
};

// The client's code becomes one folder name inside the backup folder. Refused: a blank code
// (the client's backup would overwrite the main folder's), a path separator, a drive or any
// ':', and "." or "..", all of which would put the backup copies somewhere else.
bool IsPlainFolderName(const std::string& code);

// From the current record of the open client table on: skips records whose mandpfad is
// blank, and records whose code is refused (each reported through `refused`), and answers
// the next client folder, leaving the table on the record after it; nullopt at the end.
std::optional<ClientFolder> NextClientFolder(
    xbase::Table& clients, const std::function<void(const ClientFolder&)>& refused);

// The message and protocol text for a refused client code.
std::string RefusedClientText(const ClientFolder& client);

}  // namespace update
