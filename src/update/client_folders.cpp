#include "update/client_folders.h"

#include "platform/fs.h"
#include "structure/text.h"
#include "xbase/codepage.h"

namespace update {

bool IsPlainFolderName(const std::string& code) {
  if (structure::Trim(code).empty() || code == "." || code == "..") return false;
  return code.find_first_of("/\\:") == std::string::npos;
}

namespace {

// Table text is Windows-1252; a backslash is the Windows separator.
std::string AsPath(const std::string& table_text) {
  std::string path = xbase::Cp1252ToUtf8(table_text);
  for (char& c : path) {
    if (c == '\\') c = platform::kSeparator;
  }
  return path;
}

}  // namespace

std::optional<ClientFolder> NextClientFolder(
    xbase::Table& clients, const std::function<void(const ClientFolder&)>& refused) {
  while (!clients.Eof()) {
    const std::string folder = clients.AsString("mandpfad");
    if (structure::Trim(folder).empty()) {
      clients.Next();
      continue;
    }
    ClientFolder client{AsPath(folder), xbase::Cp1252ToUtf8(clients.AsString("mkz"))};
    clients.Next();
    if (!IsPlainFolderName(client.code)) {
      refused(client);
      continue;
    }
    return client;
  }
  return std::nullopt;
}

std::string RefusedClientText(const ClientFolder& client) {
  return "DAS MANDANTENKÜRZEL \"" + client.code + "\" IST KEIN GÜLTIGER ORDNERNAME FÜR DIE " +
         "SICHERUNG. DER MANDANT IN " + client.path + " WIRD NICHT AKTUALISIERT.";
}

}  // namespace update
