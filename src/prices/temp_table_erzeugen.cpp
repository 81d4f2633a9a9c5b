// CreateEmptyCopy: a new, empty table with exactly the fields of another table.
//
// The new table is created over an existing one of the same name without deleting it first:
// the table engine writes the new files under temporary names and puts them in place only
// when TempTable closes the table (see xbase/table.h). Until then the earlier table, records
// and index file included, stays on disk untouched, so a run that stops in between loses
// nothing. On that close the earlier data, index, memo and long-name files are replaced or
// removed as a set.
//
// Afterwards TempTable is open for exclusive use on the new table, ready for its tags and
// records; the caller closes it to make it final, or abandons it to keep the earlier table.
#include "platform/fs.h"
#include "prices/price_tables.h"
#include "xbase/table_open.h"

namespace prices {

PriceTables::PriceTables(xbase::Environment& env)
    : TempTable(env),
      StruUpTable(env),
      GLTable(env),
      GTTable(env),
      GPTable(env),
      GFTable(env),
      GZTable(env),
      G6Head(env),
      G6Typ(env),
      G6Range(env),
      G6Geo(env),
      G6Preis(env),
      G6Opt(env),
      G6oCol(env),
      G6oPreis(env),
      G6Combi(env),
      G6PGru(env),
      G6CSubst(env),
      G6Info(env),
      G6OeCod(env),
      G6Ord(env) {}

void CreateEmptyCopy(xbase::Table& TempTable, xbase::Table& Table, const std::string& cQPfad,
                     const std::string& cDatei) {
  xbase::PointTable(TempTable, cQPfad, cDatei);
  TempTable.SetIndexName("");

  const int count = Table.FieldCount();
  TempTable.CreateNew(cQPfad + platform::kSeparator + cDatei, xbase::kDriverNsx, count);
  for (int i = 0; i < count; ++i) {
    const std::string name = Table.FieldName(i);
    TempTable.CreateField(name, Table.FieldType(name), Table.FieldWidth(name),
                          Table.FieldDecimals(name));
  }
  TempTable.CreateExec();
  TempTable.SetIndexName("");
  TempTable.SetExclusive(true);
  TempTable.Open();
}

}  // namespace prices
