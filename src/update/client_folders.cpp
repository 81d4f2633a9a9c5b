/*
 * Turns the records of the client table into usable folders. Each call of NextClientFolder moves
 * the table's cursor on until a record passes, so calling it until nullopt yields the accepted
 * clients in the table's order; the cursor is the only state kept between calls. Refused records
 * go to the callback, and RefusedClientText words them for the user.
 */
#include "update/client_folders.h"

#include "platform/fs.h"
#include "structure/text.h"
#include "xbase/codepage.h"

namespace update {

bool IsPlainFolderName(const std::string& code) {
  if (structure::Trim(code).empty() || code == "." || code == "..") return false;
  return code.find_first_of("/\\:") == std::string::npos;
}

std::optional<ClientFolder> NextClientFolder(
    xbase::Table& clients, const ClientRules& rules,
    const std::function<void(const ClientFolder&)>& refused) {
  while (!clients.Eof()) {
    const std::string folder = clients.AsString("mandpfad");
    if (structure::Trim(folder).empty()) {
      clients.Next();
      continue;
    }
    ClientFolder client;
    client.written = xbase::Cp1252ToUtf8(folder);
    client.code = xbase::Cp1252ToUtf8(clients.AsString("mkz"));
    // Moved on before the record is judged: both fields are already read, and each way out below
    // leaves the cursor past this record, so none is read twice.
    clients.Next();
    // Table text is Windows-1252, written on Windows: a backslash is its separator and a
    // drive letter has to be found on this system through the drive map.
    const std::optional<std::string> path = platform::MapWindowsPath(client.written, rules.drives);
    client.path = path ? *path : client.written;
    const bool blank_code = structure::Trim(client.code).empty();
    // An unmapped drive takes precedence over a bad code. With backup off a blank code passes,
    // while "A/B" is refused either way.
    if (!path) {
      client.refusal = ClientRefusal::UnmappedDrive;
    } else if (blank_code ? rules.backup : !IsPlainFolderName(client.code)) {
      client.refusal = ClientRefusal::BadCode;
    }
    if (client.refusal != ClientRefusal::None) {
      refused(client);
      continue;
    }
    if (blank_code) client.code.clear();
    return client;
  }
  return std::nullopt;
}

std::string RefusedClientText(const ClientFolder& client) {
  if (client.refusal == ClientRefusal::Overlap) {
    return "DER MANDANT IN " + client.path + " WIRD NICHT AKTUALISIERT: " + client.overlap + ".";
  }
  if (client.refusal == ClientRefusal::UnmappedDrive) {
    return "DER MANDANTENPFAD \"" + client.written +
           "\" NENNT EIN WINDOWS-LAUFWERK, FÜR DAS IN DER ALIAS-DATEI " + platform::AliasFile() +
           " KEIN ORDNER EINGETRAGEN IST (ABSCHNITT [laufwerke]). DER MANDANT WIRD NICHT " +
           "AKTUALISIERT.";
  }
  // BadCode is what remains; a client with refusal None would get this text too.
  return "DAS MANDANTENKÜRZEL \"" + client.code + "\" IST KEIN GÜLTIGER ORDNERNAME FÜR DIE " +
         "SICHERUNG. DER MANDANT IN " + client.path + " WIRD NICHT AKTUALISIERT.";
}

}  // namespace update
