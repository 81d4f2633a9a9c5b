// CreateOneTable / CreateOneTableFil with the record migration: what a rebuilt table holds,
// what the user is shown, and what happens when a step fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/engine_run.h"
#include "support/index_probe.h"
#include "support/xbase_tables.h"
#include "xbase/error.h"

namespace {

using testing_support::Column;
using testing_support::EngineRun;
using testing_support::Messages;
using testing_support::ReadTable;
using testing_support::Row;
using testing_support::TableDump;

const char* const kMigrationFailed =
    "DATENSÄTZE KONNTEN NICHT IN NEUE STRUKTUR ÜBERNOMMEN WERDEN\r\n"
    "Führen Sie das Update AUF KEINEN FALL sofort noch einmal durch\r\n"
    "Sie sollten eine Rücksicherung machen und das Update noch einmal starten";

// The message for the text in PREIS that is not a number.
const char* const kPriceLost =
    "DATEI LAGER.DBF: 1 WERT KONNTE NICHT IN DIE NEUE STRUKTUR ÜBERNOMMEN WERDEN UND BLEIBT "
    "LEER\r\nPREIS: 1 Wert nicht übernommen, Feld leer (Datensatz 2)\r\nEinzelheiten stehen in "
    "struprot.txt.";

// lager.dbf as it was: nine fields, four records, the third marked deleted.
const std::vector<Column> kOld = {{"NR", 'N', 5, 0},    {"NAME", 'C', 10, 0}, {"PREIS", 'C', 8, 0},
                                  {"ALT", 'C', 5, 0},   {"MENGE", 'N', 4, 0}, {"NOTIZ", 'M', 10, 0},
                                  {"DATUM", 'D', 8, 0}, {"AKTIV", 'L', 1, 0}, {"WERT", 'N', 6, 2}};

// The new definition: MENGE moved forward and widened, NAME widened, PREIS from text to
// number, ALT removed, NEU added, WERT spelled "Wert".
const std::vector<Column> kNew = {{"NR", 'N', 5, 0},    {"MENGE", 'N', 6, 0}, {"NAME", 'C', 20, 0},
                                  {"PREIS", 'N', 8, 2}, {"NEU", 'C', 5, 0},   {"NOTIZ", 'M', 10, 0},
                                  {"DATUM", 'D', 8, 0}, {"AKTIV", 'L', 1, 0}, {"Wert", 'N', 6, 2}};

xbase::Date Day(int offset) {
  return xbase::Date{2460385 + offset};
}

std::vector<Row> OldRows() {
  return {
      {1.0, std::string("Brille"), std::string("12.50"), std::string("x"), 3.0,
       std::string("eine lange Notiz"), Day(0), true, 1.5},
      {2.0, std::string("GEHEIM4711"), std::string("abc"), std::string("y"), 4.0, std::string(""),
       Day(1), false, 2.25},
      {3.0, std::string("Weg"), std::string("1"), std::string("z"), 5.0, std::string(""), Day(2),
       false, 0.0},
      {4.0, std::string("Etui"), std::string("7"), std::string(""), 6.0, std::string("kurz"),
       Day(3), true, 9.99},
  };
}

void WriteOldLager(const std::string& folder) {
  testing_support::WriteTable(folder, "lager", {kOld, OldRows(), {2}, {}});
}

void Load(TFortschritt& run, const std::vector<Column>& definition) {
  run.InitFD();
  for (const Column& c : definition) run.AddFD(c.name, std::string(1, c.type), c.width, c.decimals);
}

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::vector<std::string> TrimmedColumn(const TableDump& dump, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& v : dump.ColumnValues(name)) out.push_back(Trimmed(v));
  return out;
}

TEST(Rebuild, MovesEveryFieldByNameIntoTheNewStructure) {
  EngineRun t;
  WriteOldLager(t.data());
  t.run.protocol.SetFile(t.data() + "/struprot.txt");
  Load(t.run, kNew);

  t.run.CreateOneTable(t.data(), "lager");

  // The one value that is not a number, named by its field and its record number in the old
  // copy, once the records are in.
  EXPECT_EQ(t.Shown(), (Messages{{"Update - Fehler", kPriceLost}}));
  ASSERT_TRUE(t.run.TempTable.Active());
  EXPECT_TRUE(t.run.TempTable.Exclusive());
  t.run.TempTable.Close();

  const TableDump dump = ReadTable(t.data(), "lager.dbf");
  EXPECT_EQ(dump.columns, kNew);
  EXPECT_EQ(dump.rec_count, 3u);  // the deleted record is not carried over
  EXPECT_EQ(TrimmedColumn(dump, "NR"), (std::vector<std::string>{"1", "2", "4"}));
  EXPECT_EQ(TrimmedColumn(dump, "MENGE"), (std::vector<std::string>{"3", "4", "6"}));
  EXPECT_EQ(TrimmedColumn(dump, "NAME"),
            (std::vector<std::string>{"Brille", "GEHEIM4711", "Etui"}));
  EXPECT_EQ(TrimmedColumn(dump, "PREIS"), (std::vector<std::string>{"12.50", "", "7.00"}));
  EXPECT_EQ(TrimmedColumn(dump, "NEU"), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(TrimmedColumn(dump, "NOTIZ"),
            (std::vector<std::string>{"eine lange Notiz", "", "kurz"}));
  EXPECT_EQ(dump.ColumnValues("AKTIV"), (std::vector<std::string>{"T", "F", "T"}));
  EXPECT_EQ(TrimmedColumn(dump, "Wert"), (std::vector<std::string>{"1.50", "2.25", "9.99"}));
  const TableDump old_dates = ReadTable(t.data() + "/alt", "lager.dbf");
  EXPECT_EQ(dump.ColumnValues("DATUM"), old_dates.ColumnValues("DATUM"));

  // The copies stay in the old-copy folder as they were copied: the migration only reads them.
  EXPECT_EQ(old_dates.rec_count, 4u);

  const std::string protocol = t.Protocol();
  EXPECT_NE(protocol.find("lager.dbf: neu aufgebaut, 3 von 3 Datensätzen übernommen"),
            std::string::npos)
      << protocol;
  EXPECT_NE(protocol.find("Felder neu: NEU C 5"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("entfernt: ALT"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("PREIS C 8 -> PREIS N 8.2"), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("verschoben: MENGE"), std::string::npos) << protocol;
  EXPECT_EQ(protocol.find("GEHEIM4711"), std::string::npos) << "a field value in the protocol";
}

TEST(Rebuild, ShowsTheExactCountsAndResetsTheProgressAtTheEnd) {
  EngineRun t;
  WriteOldLager(t.data());
  Load(t.run, kOld);
  t.run.CreateOneTable(t.data(), "lager");

  using Field = platform::ProgressView::Field;
  std::string last_recno, count_shown;
  for (const auto& [field, text] : t.view.history) {
    if (field == Field::edRecNo && !text.empty()) last_recno = text;
    if (field == Field::edCount && !text.empty()) count_shown = text;
  }
  EXPECT_EQ(count_shown, "3");
  EXPECT_EQ(last_recno, "3");
  EXPECT_EQ(t.view.Text(Field::edRecNo), "");
  EXPECT_EQ(t.view.Text(Field::edCount), "");
  EXPECT_EQ(t.run.DatPBar.Position(), 0);
  EXPECT_EQ(t.run.DatPBar.Max(), 3);
}

TEST(Rebuild, ANewTableIsCreatedEmptyWithoutCopies) {
  EngineRun t;
  Load(t.run, kNew);
  t.run.CreateOneTable(t.data(), "lager");
  EXPECT_TRUE(t.Shown().empty());
  EXPECT_TRUE(t.run.TempTable.Active());
  t.run.TempTable.Close();
  EXPECT_EQ(ReadTable(t.data(), "lager.dbf").rec_count, 0u);
  EXPECT_TRUE(std::filesystem::is_empty(t.data() + "/alt"));
}

TEST(Rebuild, AnEmptyOldCopyGivesAnEmptyTableAndNoMessage) {
  EngineRun t;
  testing_support::WriteTable(t.data(), "lager", {kOld, {}, {}, {}});
  Load(t.run, kNew);
  t.run.CreateOneTable(t.data(), "lager");
  EXPECT_TRUE(t.Shown().empty());
  EXPECT_EQ(t.run.DatPBar.Position(), 0);
  t.run.TempTable.Close();
  const TableDump dump = ReadTable(t.data(), "lager.dbf");
  EXPECT_EQ(dump.columns, kNew);
  EXPECT_EQ(dump.rec_count, 0u);
}

// Which files of lager end up in the old-copy folder, and whether the structure changes.
TEST(Rebuild, OldCopiesAndTheIndexOnlyRebuild) {
  struct Case {
    const char* name;
    bool cbAll, cbReorg, old_folder_missing;
    bool index_copied;  // the index file is among the old copies (when the table had one)
    bool restructured;
  };
  const Case cases[] = {
      {"ordinary rebuild", false, false, false, true, true},
      {"cbAll keeps no index copy", true, false, false, false, true},
      {"cbReorg: index only", false, true, false, true, false},
      {"old copy impossible: index only", false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRun t;
    const bool tags = testing_support::IndexTagsSupported(t.dir / "probe");
    testing_support::TableSpec spec{kOld, OldRows(), {}, {}};
    if (tags) spec.tags = {{"NR", "str(NR,5)"}};
    testing_support::WriteTable(t.data(), "lager", spec);
    const bool had_index = std::filesystem::exists(t.data() + "/lager.nsx");
    const std::string old_dbf = testing_support::ReadFile(t.data() + "/lager.dbf");
    t.form.cbAll = c.cbAll;
    t.form.cbReorg = c.cbReorg;
    if (c.old_folder_missing) t.run.cOldPath = t.dir / "gibt-es-nicht";
    Load(t.run, kNew);

    t.run.CreateOneTable(t.data(), "lager");

    // Only a real rebuild meets the text that is not a number.
    const Messages conversion = {{"Update - Fehler", kPriceLost}};
    EXPECT_EQ(t.Shown(), c.restructured ? conversion : Messages{});
    EXPECT_TRUE(t.form.lOld);
    ASSERT_TRUE(t.run.TempTable.Active());
    EXPECT_TRUE(t.run.TempTable.Exclusive());
    EXPECT_TRUE(t.run.TempTable.IndexDefs().empty());
    t.run.TempTable.Close();

    const std::string alt = t.run.cOldPath;
    EXPECT_EQ(std::filesystem::exists(alt + "/lager.dbf"), !c.old_folder_missing);
    EXPECT_EQ(std::filesystem::exists(alt + "/lager.smt"), !c.old_folder_missing);
    EXPECT_EQ(std::filesystem::exists(alt + "/lager.nsx"), had_index && c.index_copied);

    const TableDump dump = ReadTable(t.data(), "lager.dbf");
    EXPECT_TRUE(dump.tags.empty());
    EXPECT_EQ(dump.columns, c.restructured ? kNew : kOld);
    EXPECT_EQ(dump.rows.size(), 4u);
    if (!c.restructured) {
      EXPECT_EQ(testing_support::ReadFile(t.data() + "/lager.dbf"), old_dbf);
    }
  }
}

TEST(Rebuild, ABranchTableMigratesFromItsOwnOldCopyFolder) {
  EngineRun t;
  const std::string branch = t.install() + "/FILIALE1";
  std::filesystem::create_directories(branch + "/ALT");
  WriteOldLager(branch);
  // A decoy with other records in the main data folder's old-copy folder.
  testing_support::WriteTable(t.run.cOldPath, "lager",
                              {kOld,
                               {{9.0, std::string("Falsch"), std::string("1"), std::string(""), 1.0,
                                 std::string(""), Day(0), false, 0.0}},
                               {},
                               {}});
  Load(t.run, kNew);

  t.run.CreateOneTableFil(branch, "lager", branch + "/ALT");
  t.run.TempTable.Close();

  EXPECT_EQ(TrimmedColumn(ReadTable(branch, "lager.dbf"), "NR"),
            (std::vector<std::string>{"1", "2", "4"}));
  EXPECT_TRUE(std::filesystem::exists(branch + "/ALT/lager.dbf"));
}

// A migration that fails part-way keeps the old table as it was, and opens it again so that
// the tags the catalog asks for next are made on it.
TEST(Rebuild, AFailedMigrationKeepsTheOldTableAndReopensIt) {
  EngineRun t;
  WriteOldLager(t.data());
  t.run.protocol.SetFile(t.data() + "/struprot.txt");
  const std::string old_dbf = testing_support::ReadFile(t.data() + "/lager.dbf");
  Load(t.run, kNew);
  t.run.on_record_migrated = [](uint32_t n) {
    if (n == 2) throw xbase::Error(xbase::ErrorKind::Io, "Schreibfehler auf dem Datenträger");
  };

  t.run.CreateOneTable(t.data(), "lager");

  const Messages shown = t.Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), (std::pair<std::string, std::string>{"Update - Fehler in Datei lager.dbf",
                                                               kMigrationFailed}));
  ASSERT_TRUE(t.run.TempTable.Active());
  EXPECT_TRUE(t.run.TempTable.Exclusive());
  EXPECT_EQ(t.run.TempTable.FieldCount(), static_cast<int>(kOld.size()));
  // Compared before a tag is added: a new index marks the data file's header (byte 28).
  EXPECT_EQ(testing_support::ReadFile(t.data() + "/lager.dbf"), old_dbf);
  if (testing_support::IndexTagsSupported(t.dir / "probe")) {
    t.run.AddNewIndex("NR", "str(NR,5)", 0);
    EXPECT_TRUE(t.run.IndexVorhanden("NR"));
  }
  t.run.TempTable.Close();

  const TableDump dump = ReadTable(t.data(), "lager.dbf");
  EXPECT_EQ(dump.columns, kOld);
  EXPECT_EQ(dump.rows.size(), 3u);
  EXPECT_NE(t.Protocol().find("Übernahme der Datensätze fehlgeschlagen"), std::string::npos);
}

}  // namespace

namespace {

// Replaces the key expression `from` of a tag in an index file by `to` (the key is stored as
// text, NUL-padded to 256 bytes).
void RewriteKey(const std::string& nsx, const std::string& from, const std::string& to) {
  std::string content = testing_support::ReadFile(nsx);
  const size_t at = content.find(from);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(content.find(from, at + 1), std::string::npos);
  content.replace(at, to.size(), to);
  testing_support::WriteFile(nsx, content);
}

}  // namespace

// Another program's index may hold a tag whose key this engine cannot evaluate: the old copy
// is read in record order without its index, so the records still move.
TEST(Rebuild, AnOldCopyWithATagTheEngineCannotEvaluateMigrates) {
  EngineRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) GTEST_SKIP();
  t.run.protocol.SetFile(t.data() + "/struprot.txt");
  testing_support::WriteTable(
      t.data(), "lager", {kOld, OldRows(), {2}, {{"NR", "str(NR,5)"}, {"KURZ", "upper(NAME)"}}});
  RewriteKey(t.data() + "/lager.nsx", "upper(NAME)", "left(NAME,3)");
  Load(t.run, kNew);

  ASSERT_TRUE(t.run.TableChanged(t.data(), "lager.dbf", {""}));
  t.run.CreateOneTable(t.data(), "lager");
  ASSERT_TRUE(t.run.TempTable.Active());
  t.run.TempTable.Close();

  const TableDump dump = ReadTable(t.data(), "lager.dbf");
  EXPECT_EQ(dump.columns, kNew);
  EXPECT_EQ(TrimmedColumn(dump, "NR"), (std::vector<std::string>{"1", "2", "4"}));
  EXPECT_EQ(TrimmedColumn(dump, "NAME"),
            (std::vector<std::string>{"Brille", "GEHEIM4711", "Etui"}));
  EXPECT_TRUE(dump.tags.empty());  // the catalog builds its own tags next
  const std::string protocol = t.Protocol();
  EXPECT_TRUE(testing_support::Contains(protocol,
                                        "lager.dbf: neu aufgebaut, 3 von 3 Datensätzen übernommen"))
      << protocol;
  // The old copy keeps the foreign index as it was.
  EXPECT_NE(testing_support::ReadFile(t.run.cOldPath + "/lager.nsx").find("left(NAME,3)"),
            std::string::npos);
}

// A table whose files are symbolic links (for example into a shared folder) is rebuilt at the
// links' target, and the links stay links; a table whose links cannot be replaced safely is
// left alone with a message.
TEST(Rebuild, ALinkedTableIsRebuiltAtItsTargetAndStaysALink) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    bool own_index_file;  // the data folder holds an index file of its own beside the link
  };
  for (const Case& c : {Case{"links only", false}, Case{"a file of its own beside", true}}) {
    SCOPED_TRACE(c.name);
    EngineRun t;
    {
      // Skipped where the test may make no symbolic links (the Windows build under emulation).
      std::error_code ec;
      fs::create_symlink(t.dir / "ziel", t.dir / "verweis-probe", ec);
      if (ec) GTEST_SKIP() << "no symbolic links on this system";
      fs::remove(t.dir / "verweis-probe", ec);
    }
    t.run.protocol.SetFile(t.data() + "/struprot.txt");
    const std::string shared = t.dir / "freigabe";
    fs::create_directories(shared);
    WriteOldLager(shared);
    for (const char* ext : {".dbf", ".smt"}) {
      fs::create_symlink(shared + "/lager" + ext, t.data() + "/lager" + ext);
    }
    if (c.own_index_file) testing_support::WriteFile(t.data() + "/lager.nsx", "eigene Datei");
    const auto before = testing_support::Snapshot(shared);
    Load(t.run, kNew);

    const bool changed = t.run.TableChanged(t.data(), "lager.dbf", {""});
    if (c.own_index_file) {
      EXPECT_FALSE(changed);
      ASSERT_EQ(t.Shown().size(), 1u);
      EXPECT_TRUE(testing_support::Contains(
          t.Shown()[0].second,
          "DATEI LAGER.DBF IST EIN VERWEIS, DER NICHT SICHER ERSETZT WERDEN "
          "KANN, UPDATE NICHT MÖGLICH\r\nneben dem Verweis "));
      EXPECT_EQ(testing_support::Snapshot(shared), before);
      EXPECT_TRUE(fs::is_symlink(t.data() + "/lager.dbf"));
      continue;
    }
    ASSERT_TRUE(changed);
    t.run.CreateOneTable(t.data(), "lager");
    ASSERT_TRUE(t.run.TempTable.Active());
    t.run.TempTable.IndexTag("", "NR", "str(NR,5)", 0, false, "");
    t.run.TempTable.Close();

    for (const char* ext : {".dbf", ".smt"}) {
      EXPECT_TRUE(fs::is_symlink(t.data() + "/lager" + ext)) << ext;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shared + "/lager" + ext))) << ext;
    }
    // The index came new: at the target, with its link beside the others.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shared + "/lager.nsx")));
    EXPECT_TRUE(fs::is_symlink(t.data() + "/lager.nsx"));
    const TableDump dump = ReadTable(shared, "lager.dbf");
    EXPECT_EQ(dump.columns, kNew);
    EXPECT_EQ(TrimmedColumn(dump, "NR"), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(TrimmedColumn(dump, "NOTIZ"),
              (std::vector<std::string>{"eine lange Notiz", "", "kurz"}));
    EXPECT_EQ(ReadTable(t.data(), "lager.dbf").rows, dump.rows);
    EXPECT_TRUE(fs::is_regular_file(t.data() + "/alt/lager.dbf"));  // the old copy is a copy
  }
}
