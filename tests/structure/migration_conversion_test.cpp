// Values through a rebuild that changes a field's type or width: one table of cases, each a
// field of one old table, migrated together, so that every conversion meets the real record
// copy (and the protocol and messages it writes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_run.h"
#include "support/xbase_tables.h"

namespace {

using testing_support::Column;
using testing_support::Contains;
using testing_support::EngineRun;
using testing_support::Messages;
using testing_support::ReadTable;
using testing_support::Row;
using testing_support::TableDump;

constexpr int kRecords = 7;

struct ConversionCase {
  const char* what;
  Column from;  // the name is the case's field in both tables
  Column to;
  // Record r (1-based) holds old[(r - 1) % 3]; it must end with expected[(r - 1) % 3] (AsString).
  xbase::Value old[3];
  const char* expected[3];
};

const std::string kLong = "Modell mit langem Namen \xD6";  // Windows-1252 Ö

const ConversionCase kCases[] = {
    {"N to L: 0 false, blank blank, others true",
     {"FLAG", 'N', 3, 0},
     {"FLAG", 'L', 1, 0},
     {0.0, xbase::Null{}, 7.0},
     {"F", "", "T"}},
    {"N to L: negative and fractions are true",
     {"FLAG2", 'N', 6, 2},
     {"FLAG2", 'L', 1, 0},
     {-1.0, 0.5, 0.0},
     {"T", "T", "F"}},
    {"L to C: a blank logical stays blank",
     {"AKTIV", 'L', 1, 0},
     {"AKTIV", 'C', 3, 0},
     {true, xbase::Null{}, false},
     {"T", "", "F"}},
    {"L to L: blank stays blank",
     {"OK", 'L', 1, 0},
     {"OK", 'L', 1, 0},
     {xbase::Null{}, true, false},
     {"", "T", "F"}},
    {"C to D: YYYYMMDD, DD.MM.YYYY, DD.MM.YY",
     {"DATTEXT", 'C', 10, 0},
     {"DATTEXT", 'D', 8, 0},
     {std::string("20200115"), std::string("15.01.2020"), std::string("15.01.20")},
     {"20200115", "20200115", "20200115"}},
    {"C to D: a two-digit year of the last century; not a date",
     {"GEBTEXT", 'C', 10, 0},
     {"GEBTEXT", 'D', 8, 0},
     {std::string("3.11.99"), std::string("morgen"), std::string("")},
     {"19991103", "", ""}},
    {"C to N: texts that are no number stay blank",
     {"BLZ", 'C', 10, 0},
     {"BLZ", 'N', 8, 0},
     {std::string("37050198"), std::string("keine"), std::string("3705x")},
     {"37050198", "", ""}},
    {"C to N: every value lost, the first five records named",
     {"KONTO", 'C', 6, 0},
     {"KONTO", 'N', 6, 0},
     {std::string("eins"), std::string("zwei"), std::string("drei")},
     {"", "", ""}},
    {"C to N: plain, comma and exponent forms",
     {"MENGE", 'C', 10, 0},
     {"MENGE", 'N', 9, 3},
     {std::string("1e3"), std::string("-2.5E-2"), std::string("12,5")},
     {"1000.000", "-0.025", "12.500"}},
    {"C to C narrower: cut as far as it fits",
     {"MODELL", 'C', 30, 0},
     {"MODELL", 'C', 15, 0},
     {kLong, kLong, kLong},
     {"Modell mit lang", "Modell mit lang", "Modell mit lang"}},
    {"C to C narrower: blanks behind the text are no loss",
     {"KURZ", 'C', 10, 0},
     {"KURZ", 'C', 4, 0},
     {std::string("ab"), std::string("abcdef"), std::string("abcd  ")},
     {"ab", "abcd", "abcd"}},
};

std::vector<Column> Columns(bool target) {
  std::vector<Column> columns;
  for (const ConversionCase& c : kCases) columns.push_back(target ? c.to : c.from);
  return columns;
}

void Load(TFortschritt& run, const std::vector<Column>& definition) {
  run.InitFD();
  for (const Column& c : definition) run.AddFD(c.name, std::string(1, c.type), c.width, c.decimals);
}

TEST(MigrationConversion, EveryCaseKeepsItsValueAndLostValuesAreCountedPerField) {
  EngineRun t;
  t.run.protocol.SetFile(t.data() + "/struprot.txt");
  std::vector<Row> rows;
  for (int r = 0; r < kRecords; ++r) {
    Row row;
    for (const ConversionCase& c : kCases) row.push_back(c.old[r % 3]);
    rows.push_back(row);
  }
  testing_support::WriteTable(t.data(), "lager", {Columns(false), rows, {}, {}});
  Load(t.run, Columns(true));

  t.run.CreateOneTable(t.data(), "lager");
  ASSERT_TRUE(t.run.TempTable.Active());
  t.run.TempTable.Close();

  const TableDump dump = ReadTable(t.data(), "lager.dbf");
  ASSERT_EQ(dump.rows.size(), static_cast<size_t>(kRecords));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const ConversionCase& c = kCases[i];
    for (int r = 0; r < kRecords; ++r) {
      EXPECT_EQ(dump.rows[size_t(r)][i], c.expected[r % 3]) << c.what << ", record " << r + 1;
    }
  }

  // One message for the cut texts and one for the values the new fields cannot hold, each
  // once for the table, however many values: per field the count and the first records.
  EXPECT_EQ(t.Shown(),
            (Messages{{"Update - Fehler",
                       "DATEI LAGER.DBF: 9 TEXTE WURDEN FÜR SCHMALERE FELDER GEKÜRZT\r\n"
                       "Welche Felder und Datensätze: siehe struprot.txt"},
                      {"Update - Fehler",
                       "DATEI LAGER.DBF: 13 WERTE KONNTEN NICHT IN DIE NEUE STRUKTUR ÜBERNOMMEN "
                       "WERDEN UND BLEIBEN LEER\r\n"
                       "GEBTEXT: 2 Werte nicht übernommen, Feld leer (Datensätze 2, 5)\r\n"
                       "BLZ: 4 Werte nicht übernommen, Feld leer (Datensätze 2, 3, 5, 6)\r\n"
                       "KONTO: 7 Werte nicht übernommen, Feld leer (Datensätze 1, 2, 3, 4, 5, "
                       "...)\r\n"
                       "Einzelheiten stehen in struprot.txt."}}));
  const std::string protocol = t.Protocol();
  EXPECT_TRUE(Contains(protocol,
                       "lager.dbf: schmaleres Feld, MODELL: 7 Werte gekürzt "
                       "(Datensätze 1, 2, 3, 4, 5, ...)"))
      << protocol;
  EXPECT_TRUE(Contains(protocol,
                       "lager.dbf: schmaleres Feld, KURZ: 2 Werte gekürzt "
                       "(Datensätze 2, 5)"))
      << protocol;
  EXPECT_TRUE(Contains(protocol,
                       "lager.dbf: BLZ: 4 Werte nicht übernommen, Feld leer "
                       "(Datensätze 2, 3, 5, 6)"))
      << protocol;
  EXPECT_FALSE(Contains(protocol, "Modell mit")) << "a field value in the protocol";
  EXPECT_FALSE(Contains(protocol, "keine")) << "a field value in the protocol";
}

// A blank logical is still blank after a second and a third REORGANISATION.
TEST(MigrationConversion, ABlankLogicalStaysBlankThroughRepeatedRebuilds) {
  EngineRun t;
  const std::vector<Column> columns = {{"NR", 'N', 3, 0}, {"AKTIV", 'L', 1, 0}};
  testing_support::WriteTable(t.data(), "lager",
                              {columns, {{1.0, xbase::Null{}}, {2.0, true}, {3.0, false}}, {}, {}});
  t.form.cbAll = true;
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    Load(t.run, columns);
    ASSERT_TRUE(t.run.TableChanged(t.data(), "lager.dbf", {""}));
    t.run.CreateOneTable(t.data(), "lager");
    t.run.TempTable.Close();
    EXPECT_EQ(ReadTable(t.data(), "lager.dbf").ColumnValues("AKTIV"),
              (std::vector<std::string>{"", "T", "F"}));
  }
  // The byte itself stays the blank that other programs read as "not set".
  const std::string dbf = testing_support::ReadFile(t.data() + "/lager.dbf");
  const size_t first_record = dbf.size() - 1 - 3 * 5;
  EXPECT_EQ(dbf.substr(first_record, 5), "   1 ");
  EXPECT_TRUE(t.Shown().empty());
}

}  // namespace
