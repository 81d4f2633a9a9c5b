// vlup-table dump and check.
#include <vector>

#include "commands.h"
#include "json_text.h"
#include "xbase/codepage.h"
#include "xbase/table_check.h"

namespace table_tool {

int Dump(xbase::Table& table, std::ostream& out) {
  std::vector<std::string> names;
  // The names stay in Windows-1252 for the lookups by AsString below; only the copies written out
  // are converted to UTF-8.
  for (int i = 0; i < table.FieldCount(); ++i) names.push_back(table.FieldName(i));
  // Whether this loop meets deleted records depends on the table's environment, where main sets
  // Deleted to false.
  for (table.First(); !table.Eof(); table.Next()) {
    JsonObject record(out, -1);
    record.Member("recno", static_cast<long long>(table.RecNo()));
    record.Member("deleted", table.Deleted());
    record.RawMember("values");
    JsonObject values(out, -1);
    for (const std::string& name : names) {
      values.Member(xbase::Cp1252ToUtf8(name), xbase::Cp1252ToUtf8(table.AsString(name)));
    }
    // The inner object must end first, because both write to the same stream.
    values.End();
    record.End();
    out << "\n";
  }
  return 0;
}

int Check(xbase::Table& table, std::ostream& out) {
  const std::vector<std::string> differences = xbase::CheckTableIndex(table);
  for (const std::string& d : differences) out << d << "\n";
  // A table without tags also answers 0, but with its own message, so that it isn't reported as
  // checked.
  if (!differences.empty()) return 1;
  const size_t tags = table.IndexDefs().size();
  if (tags == 0) {
    out << "Die Tabelle hat keine Indexdatei; nichts zu prüfen.\n";
  } else {
    out << "Keine Abweichungen: " << tags << (tags == 1 ? " Tag" : " Tags") << " über "
        << table.RecCount() << " Sätze geprüft.\n";
  }
  return 0;
}

}  // namespace table_tool
