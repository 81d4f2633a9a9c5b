// Damaged tables as a power cut or another program leaves them, repaired by a whole update run
// and by a run with REORGANISATION: every fixture is a good table of the catalog with some of
// its bytes cut or changed, all of them in one installation. Afterwards every readable record
// is in the new table with its values, the protocol names each repair with its counts, and the
// run's end says how many tables were repaired.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "base/bytes.h"
#include "support/engine_run.h"
#include "support/index_probe.h"
#include "support/xbase_tables.h"
#include "xbase/long_names.h"

namespace {

using testing_support::CatalogColumns;
using testing_support::CatalogTags;
using testing_support::Column;
using testing_support::Contains;
using testing_support::EngineRun;
using testing_support::ReadFile;
using testing_support::Row;
using testing_support::TableDump;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// ---- Cutting and changing bytes -----------------------------------------------------------------

std::string Path(const std::string& folder, const std::string& stem, const char* extension) {
  return folder + "/" + stem + extension;
}

void Patch(const std::string& path, size_t offset, const std::string& bytes) {
  std::string content = ReadFile(path);
  ASSERT_LE(offset + bytes.size(), content.size()) << path;
  content.replace(offset, bytes.size(), bytes);
  WriteFile(path, content);
}

std::string Le32(uint32_t value) {
  std::string bytes(4, '\0');
  base::WriteLe32(reinterpret_cast<uint8_t*>(bytes.data()), value);
  return bytes;
}

struct DbfShape {
  size_t header_length;
  size_t record_length;
};

DbfShape ShapeOf(const std::string& dbf) {
  const std::string content = ReadFile(dbf);
  const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
  return {base::ReadLe16(bytes + 8), base::ReadLe16(bytes + 10)};
}

void SetHeaderCount(const std::string& dbf, uint32_t count) {
  Patch(dbf, 4, Le32(count));
}

// Where field `column` of record `recno` starts in the data file.
size_t FieldOffset(const std::string& dbf, const std::vector<Column>& columns, size_t column,
                   uint32_t recno) {
  const DbfShape shape = ShapeOf(dbf);
  size_t offset = 1;
  for (size_t i = 0; i < column; ++i) offset += static_cast<size_t>(columns[i].width);
  return shape.header_length + (recno - 1) * shape.record_length + offset;
}

// ---- The fixtures
// ---------------------------------------------------------------------------------

// The value record `recno` holds in column `index` (small, distinct per column and record).
xbase::Value ValueOf(const Column& c, size_t index, int recno) {
  switch (c.type) {
    case 'C':
      return ("R" + std::to_string(recno) + "K" + std::to_string(index))
          .substr(0, static_cast<size_t>(c.width));
    case 'N': {
      const int digits = c.width - (c.decimals > 0 ? c.decimals + 1 : 0);
      const int i = static_cast<int>(index);
      return static_cast<double>(digits >= 4   ? recno * 100 + i % 100
                                 : digits >= 2 ? recno * 10 + i % 10
                                               : recno);
    }
    case 'D':
      return xbase::Date{2458850 + recno * 31 + static_cast<int32_t>(index)};
    case 'L':
      return (recno + static_cast<int>(index)) % 2 == 0;
    case 'M':
      return "Notiz " + std::to_string(recno) + " zu Feld " + std::to_string(index);
  }
  return xbase::Null{};
}

struct Fixture {
  const char* name;
  const char* request;  // catalog entry
  const char* stem;     // file name without extension
  const char* drop;     // a field the old structure lacks (so every run rebuilds); "" none
  int records;
  std::vector<size_t> deleted;  // rows (by index) marked deleted
  bool short_names;             // written with the 10-character names only (no .lfn)
  bool with_tags;               // written with the catalog's tags
  std::function<void(const std::string& folder, const std::vector<Column>& columns)> damage;
  int kept;                              // readable records not marked deleted: the first ones
  std::string blank_column;              // a column whose values are lost (memo), "" none
  std::set<int> blank_records;           // ... in these records; empty: in all
  std::vector<std::string> repairs;      // protocol texts, in both kinds of run
  std::vector<std::string> normal_only;  // protocol texts of the normal update only
  bool counted_normal;  // the run's end counts the table as repaired (normal update)
  bool counted_reorg;   // the same in the run with REORGANISATION
};

std::vector<Column> OldColumns(const Fixture& f, bool with_short_names) {
  std::vector<Column> columns = CatalogColumns(f.request);
  std::erase_if(columns, [&](const Column& c) { return c.name == f.drop; });
  if (with_short_names) {
    std::vector<std::string> full;
    for (const Column& c : columns) full.push_back(c.name);
    const std::vector<std::string> shorts = xbase::MakeShortNames(full);
    for (size_t i = 0; i < columns.size(); ++i) columns[i].name = shorts[i];
  }
  return columns;
}

testing_support::TableSpec Spec(const Fixture& f, bool with_short_names) {
  testing_support::TableSpec spec;
  spec.columns = OldColumns(f, with_short_names);
  for (int r = 1; r <= f.records; ++r) {
    Row row;
    for (size_t i = 0; i < spec.columns.size(); ++i) row.push_back(ValueOf(spec.columns[i], i, r));
    spec.rows.push_back(std::move(row));
  }
  spec.deleted = f.deleted;
  if (f.with_tags) spec.tags = CatalogTags(f.request);
  return spec;
}

std::vector<Fixture> Fixtures() {
  const std::string garbage(600, '\xFF');
  return {
      {"header count too high",
       "ORT",
       "ort",
       "",
       5,
       {},
       false,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         SetHeaderCount(Path(d, "ort", ".dbf"), 8);
       },
       5,
       "",
       {},
       {"der Dateikopf nannte 8 Datensätze, die Datei enthält nur 5 ganze"},
       {},
       true,
       true},
      // The measured case: seven written, the header says five, one marked deleted.
      {"header count too low",
       "KUDOKU",
       "kudoku",
       "RNR",
       7,
       {1},
       false,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         SetHeaderCount(Path(d, "kudoku", ".dbf"), 5);
       },
       6,
       "",
       {},
       {"der Dateikopf nannte 5 Datensätze, die Datei enthält 7 ganze; 2 Datensätze hinter der "
        "Angabe des Dateikopfs werden mit übernommen"},
       {},
       true,
       true},
      {"partial last record",
       "LIDOKU",
       "lidoku",
       "",
       5,
       {},
       false,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         const std::string dbf = Path(d, "lidoku", ".dbf");
         // The end mark and the second half of record 5 never reached the disk.
         fs::resize_file(dbf, fs::file_size(dbf) - 1 - ShapeOf(dbf).record_length / 2);
       },
       4,
       "",
       {},
       {"der Dateikopf nannte 5 Datensätze, die Datei enthält nur 4 ganze",
        "der letzte Datensatz (Nummer 5) ist unvollständig"},
       {},
       true,
       true},
      // Not damage (shared writers leave no end mark): every record, nothing to repair.
      {"no end mark",
       "AGENDA",
       "agenda",
       "XXX",
       5,
       {},
       false,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         const std::string dbf = Path(d, "agenda", ".dbf");
         fs::resize_file(dbf, fs::file_size(dbf) - 1);
       },
       5,
       "",
       {},
       {"agenda.dbf: neu aufgebaut, 5 von 5 Datensätzen übernommen"},
       {},
       false,
       false},
      // A reorganisation drops every index before it starts, so only the normal update sees it.
      {"garbage index",
       "RPLEIST",
       "rpleist",
       "",
       5,
       {},
       false,
       false,
       [garbage](const std::string& d, const std::vector<Column>&) {
         WriteFile(Path(d, "rpleist", ".nsx"), garbage);
       },
       5,
       "",
       {},
       {},
       {"der Index war beschädigt und wird neu aufgebaut"},
       true,
       false},
      {"missing index",
       "RPNEU",
       "rpneu",
       "",
       5,
       {},
       false,
       true,
       [](const std::string& d, const std::vector<Column>&) {
         fs::remove(Path(d, "rpneu", ".nsx"));
       },
       5,
       "",
       {},
       {"rpneu.dbf: neu aufgebaut, 5 von 5 Datensätzen übernommen"},
       {"rpneu.dbf: wird neu aufgebaut, Sortierbegriff fehlt"},
       false,
       false},
      {"missing memo file",
       "ARZT",
       "arzt",
       "AR_MIT",
       5,
       {},
       false,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         fs::remove(Path(d, "arzt", ".smt"));
       },
       5,
       "AR_TEXT",
       {},
       {"fehlt): die Memofelder von 5 Datensätzen bleiben leer"},
       {},
       true,
       true},
      {"memo pointer past the end",
       "CHRONIK",
       "CHRONIK",
       "WOCHENTAG",
       5,
       {},
       false,
       false,
       [](const std::string& d, const std::vector<Column>& columns) {
         const std::string dbf = Path(d, "CHRONIK", ".dbf");
         const size_t memo =
             static_cast<size_t>(std::find_if(columns.begin(), columns.end(),
                                              [](const Column& c) { return c.name == "TEXT"; }) -
                                 columns.begin());
         Patch(dbf, FieldOffset(dbf, columns, memo, 2) + 6, Le32(0x00FFFFFF));
       },
       5,
       "TEXT",
       {2},
       {"Memoverweise außerhalb der Memodatei: die Memofelder von 1 Datensatz bleiben leer"},
       {},
       true,
       true},
      {"damaged .lfn",
       "WOCHSTAT",
       "wochstat",
       "RABATT_K",
       5,
       {},
       false,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         const std::string lfn = Path(d, "wochstat", ".lfn");
         std::string content = ReadFile(lfn);
         content[40] = static_cast<char>(content[40] ^ 0x55);  // the checksum no longer fits
         WriteFile(lfn, content);
       },
       5,
       "",
       {},
       {"Langnamen-Datei unbrauchbar (", "Prüfsumme falsch",
        "Langnamen über die ersten 10 Zeichen wiedergewonnen: BRILLEN_ST -> BRILLEN_STK, "},
       {},
       true,
       true},
      {"foreign .lfn",
       "WOCHSUM",
       "wochsum",
       "",
       5,
       {},
       false,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         WriteFile(Path(d, "wochsum", ".lfn"), "[LongNames]\r\nBRILLEN_ST=BRILLEN_STK\r\n");
       },
       5,
       "",
       {},
       {"falsche Kennung", "wiedergewonnen: BRILLEN_ST -> BRILLEN_STK, "},
       {},
       true,
       true},
      // Two catalog names share their first 10 characters: matched in field order.
      {"no .lfn, 10-character names",
       "VERKSTAT",
       "verkstat",
       "",
       5,
       {},
       true,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         ASSERT_FALSE(fs::exists(Path(d, "verkstat", ".lfn")));
       },
       5,
       "",
       {},
       {"Langnamen über die ersten 10 Zeichen wiedergewonnen: BIFOKSTK_Z -> BIFOKSTK_Z1, "
        "BIFOKSTK_1 -> BIFOKSTK_Z2"},
       {},
       true,
       true},
      {"no .lfn, one cut name",
       "REBUCH",
       "rebuch",
       "",
       5,
       {},
       true,
       false,
       [](const std::string& d, const std::vector<Column>&) {
         ASSERT_FALSE(fs::exists(Path(d, "rebuch", ".lfn")));
       },
       5,
       "",
       {},
       {"wiedergewonnen: UP_NACHLAS -> UP_NACHLASS"},
       {},
       true,
       true},
  };
}

// ---- The runs
// -------------------------------------------------------------------------------------

class DamagedTablesTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    fs::remove_all(t.dir / "probe");
    fs::create_directories(reference());
    // vardat.dbf marks the folder as the data folder.
    const std::vector<Column> vardat = CatalogColumns("VARDAT");
    testing_support::WriteTable(t.data(), "vardat",
                                {vardat, {Row(vardat.size(), xbase::Null{})}, {}, {}});
    for (const Fixture& f : fixtures) {
      testing_support::WriteTable(t.data(), f.stem, Spec(f, f.short_names));
      // The same records under the catalog's names, undamaged: what the run must end with.
      testing_support::WriteTable(reference(), f.stem, Spec(f, false));
      f.damage(t.data(), OldColumns(f, f.short_names));
    }
  }

  std::string reference() const { return t.dir / "reference"; }

  const std::vector<Fixture> fixtures = Fixtures();
  EngineRun t;
};

TEST_P(DamagedTablesTest, EveryReadableRecordKeepsItsValuesAndEachRepairIsNamed) {
  const bool reorganisation = GetParam();
  t.form.cbAll = reorganisation;
  t.run.FormActivate();
  ASSERT_TRUE(t.run.Finished());
  const std::string protocol = t.Protocol();

  int repaired = 0;
  std::vector<RunTally::Entry> entries = t.run.tally.RepairedEntries();
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const TableDump after = testing_support::ReadTable(t.data(), std::string(f.stem) + ".dbf");
    const TableDump before = testing_support::ReadTable(reference(), std::string(f.stem) + ".dbf");
    ASSERT_EQ(after.rows.size(), static_cast<size_t>(f.kept));
    ASSERT_GE(before.rows.size(), after.rows.size());
    EXPECT_EQ(after.rec_count, static_cast<uint32_t>(f.kept));  // the deleted ones are gone
    for (size_t c = 0; c < after.columns.size(); ++c) {
      const int from = before.Find(after.columns[c].name);
      if (from < 0) continue;  // the field the old structure lacked
      for (size_t r = 0; r < after.rows.size(); ++r) {
        const bool lost = after.columns[c].name == f.blank_column &&
                          (f.blank_records.empty() || f.blank_records.count(int(r) + 1) != 0);
        EXPECT_EQ(after.rows[r][c], lost ? std::string() : before.rows[r][size_t(from)])
            << after.columns[c].name << " in record " << r + 1;
      }
    }
    for (const std::string& text : f.repairs) {
      EXPECT_TRUE(Contains(protocol, text)) << text;
    }
    for (const std::string& text : f.normal_only) {
      EXPECT_EQ(Contains(protocol, text), !reorganisation) << text;
    }
    const bool counted = reorganisation ? f.counted_reorg : f.counted_normal;
    repaired += counted ? 1 : 0;
    const bool listed = std::any_of(entries.begin(), entries.end(), [&](const RunTally::Entry& e) {
      return testing_support::AsciiUpper(e.table) ==
             testing_support::AsciiUpper(t.data() + "/" + f.stem + ".dbf");
    });
    EXPECT_EQ(listed, counted);
    EXPECT_EQ(
        Contains(testing_support::AsciiUpper(protocol),
                 testing_support::AsciiUpper("Repariert: " + t.data() + "/" + f.stem + ".dbf (")),
        counted);
  }

  EXPECT_EQ(t.run.tally.Problems(), 0);
  EXPECT_EQ(t.view.end_text, "Programmupdate beendet – " + std::to_string(repaired) +
                                 " Dateien wurden repariert, siehe struprot.txt");
  // The user is told of the lost memos once per table, with the number of records.
  const auto shown = t.Shown();
  auto shown_with = [&](const std::string& part) {
    return std::count_if(shown.begin(), shown.end(),
                         [&](const auto& m) { return Contains(m.second, part); });
  };
  EXPECT_EQ(shown_with("DATEI ARZT.DBF: DIE MEMOFELDER VON 5 DATENSÄTZEN KONNTEN NICHT GELESEN "
                       "WERDEN UND BLEIBEN LEER"),
            1);
  EXPECT_EQ(shown_with("DATEI CHRONIK.DBF: DIE MEMOFELDER VON 1 DATENSATZ KONNTEN NICHT GELESEN "
                       "WERDEN UND BLEIBEN LEER"),
            1);
  // The normal update tells a damaged table from one in use and says what repairs it.
  EXPECT_EQ(shown_with("WIRD VERWENDET"), 0);
  EXPECT_EQ(shown_with("DATEI RPLEIST.DBF IST BESCHÄDIGT: "), reorganisation ? 0 : 1);
  EXPECT_EQ(shown_with("Eine REORGANISATION repariert sie"), reorganisation ? 0 : 7);
  EXPECT_FALSE(Contains(protocol, "R1K0")) << "a field value in the protocol";
}

INSTANTIATE_TEST_SUITE_P(Runs, DamagedTablesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& run) {
                           return run.param ? std::string("Reorganisation")
                                            : std::string("NormalUpdate");
                         });

}  // namespace
