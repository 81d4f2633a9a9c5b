// DateiStruUp on temporary installations: the folders it walks, the files it leaves, the
// messages and the protocol, and a second run over data that are up to date.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "catalog/entry.h"
#include "platform/alias.h"
#include "platform/fs.h"
#include "support/backup_generation.h"
#include "support/engine_run.h"
#include "support/index_probe.h"
#include "support/xbase_tables.h"
#include "update/client_folders.h"
#include "update/table_list.h"

namespace {

using testing_support::CatalogColumns;
using testing_support::Column;
using testing_support::EngineRun;
using testing_support::Messages;
using testing_support::ReadTable;
using testing_support::Row;
using testing_support::TableDump;

namespace fs = std::filesystem;
using testing_support::Contains;

// The settings table that marks a data folder, in an older structure (its first fields).
void WriteOldVardat(const std::string& folder) {
  std::vector<Column> columns = CatalogColumns("VARDAT");
  columns.resize(12);
  Row row(columns.size(), xbase::Null{});
  row[8] = std::string("Optik Muster");
  testing_support::WriteTable(folder, "vardat", {columns, {row}, {}, {}});
}

// artikel in an older structure: the first 20 fields, 3 records.
void WriteOldArtikel(const std::string& folder) {
  std::vector<Column> columns = CatalogColumns("ARTIKEL");
  columns.resize(20);
  std::vector<Row> rows;
  for (int i = 1; i <= 3; ++i) {
    Row row(columns.size(), xbase::Null{});
    row[0] = static_cast<double>(i);
    rows.push_back(row);
  }
  testing_support::WriteTable(folder, "artikel", {columns, rows, {}, {}});
}

void WriteOrt(const std::string& folder) {
  testing_support::WriteTable(folder, "ort",
                              {CatalogColumns("ORT"),
                               {{std::string("Kiel"), std::string("24103")},
                                {std::string(""), std::string("")},
                                {std::string(""), std::string("24105")},
                                {std::string("  "), std::string(" ")}},
                               {},
                               {}});
}

std::string StemOf(const std::string& slot) {
  std::string upper = slot;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const catalog::Entry* entry = catalog::FindEntry(upper);
  if (entry == nullptr) return "";
  return entry->stem.empty() ? upper : std::string(entry->stem);
}

// The progress window of a finished run is closed: its tables are closed with it.
void CloseWindow(EngineRun& t) {
  t.run.TempTable.Close();
  t.run.OrteTable.Close();
}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    fs::remove_all(t.dir / "probe");
  }
  EngineRun t;
};

TEST_F(DriverTest, AFullRunBringsEveryTableUpAndASecondRunChangesNothing) {
  WriteOldVardat(t.data());
  WriteOldArtikel(t.data());
  WriteOrt(t.data());
  testing_support::WriteFile(t.data() + "/handbuch.dbf", "kein Katalog");
  testing_support::WriteFile(t.install() + "/StruUp/access97.mdb", "Vorlage");
  const std::string old_vardat = testing_support::ReadFile(t.data() + "/vardat.dbf");

  t.run.DateiStruUp(true);

  EXPECT_TRUE(t.Shown().empty()) << t.Shown().front().second;
  for (const std::string_view slot : update::kTableList) {
    const std::string stem = StemOf(std::string(slot));
    if (stem.empty()) continue;
    EXPECT_TRUE(platform::FileExists(t.data() + "/" + stem + ".dbf")) << stem;
  }
  // Tables named in upper case by the catalog replace their lower-case files, never sit
  // beside them.
  std::map<std::string, std::string> folded;
  for (const auto& e : fs::directory_iterator(t.data())) {
    const std::string name = e.path().filename().string();
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(folded.emplace(key, name).second) << name << " beside " << folded[key];
  }
  EXPECT_EQ(ReadTable(t.data(), "vardat.dbf").columns, CatalogColumns("VARDAT"));
  EXPECT_TRUE(fs::is_directory(t.install() + "/bild"));
  EXPECT_EQ(
      testing_support::ReadFile(testing_support::NewestBackup(t.data() + "/sich") + "/vardat.dbf"),
      old_vardat);
  EXPECT_EQ(testing_support::ReadFile(t.data() + "/access97.mdb"), "Vorlage");
  EXPECT_EQ(testing_support::ReadFile(t.data() + "/handbuch.dbf"), "kein Katalog");

  const TableDump artikel = ReadTable(t.data(), "artikel.dbf");
  EXPECT_EQ(artikel.columns, CatalogColumns("ARTIKEL"));
  EXPECT_EQ(artikel.rows.size(), 3u);
  EXPECT_EQ(ReadTable(t.data(), "vardat.dbf").ColumnValues("FIRMA1"),
            std::vector<std::string>{"Optik Muster"});

  // Place names: only the record with neither post code nor place is gone.
  const TableDump ort = ReadTable(t.data(), "ort.dbf");
  EXPECT_EQ(ort.rec_count, 2u);
  EXPECT_EQ(ort.ColumnValues("PLZ"), (std::vector<std::string>{"24103", "24105"}));

  const std::string protocol = t.Protocol();
  EXPECT_TRUE(Contains(protocol, "==== Beginn Strukturupdate")) << protocol;
  EXPECT_TRUE(Contains(protocol, "Datenordner " + t.data())) << protocol;
  EXPECT_TRUE(Contains(protocol, "artikel.dbf: neu aufgebaut, 3 von 3")) << protocol;
  EXPECT_TRUE(Contains(protocol, "bank.dbf: fehlt, wird angelegt")) << protocol;
  EXPECT_TRUE(Contains(protocol, "ort.dbf in " + t.data() + ": 2 leere Einträge entfernt"));
  EXPECT_TRUE(Contains(protocol, "==== Ende Strukturupdate")) << protocol;

  // Second run: the old copies of the first are cleared and the backups renewed; no other
  // file changes.
  const std::vector<std::string> renewed = {"daten/alt", "daten/sich", "daten/struprot.txt"};
  CloseWindow(t);
  const auto before = testing_support::Snapshot(t.install(), renewed);
  EngineRun second;
  second.form.SetEdPath(t.data());
  second.form.lOld = true;
  second.run.cUpdatePath = t.install() + "/StruUp/";
  second.run.DateiStruUp(true);
  EXPECT_TRUE(second.Shown().empty());
  EXPECT_EQ(testing_support::Snapshot(t.install(), renewed), before);
  EXPECT_TRUE(fs::is_empty(t.data() + "/alt"));
  EXPECT_EQ(
      testing_support::ReadFile(testing_support::NewestBackup(t.data() + "/sich") + "/vardat.dbf"),
      testing_support::ReadFile(t.data() + "/vardat.dbf"));
  const std::string second_protocol = t.Protocol().substr(protocol.size());
  EXPECT_TRUE(Contains(second_protocol, "==== Ende Strukturupdate"));
  EXPECT_FALSE(Contains(second_protocol, "neu aufgebaut")) << second_protocol;
}

TEST_F(DriverTest, ReorganisationRebuildsEveryDefinedTableAndLeavesTheOthersIndex) {
  WriteOldVardat(t.data());
  t.run.DateiStruUp(true);
  CloseWindow(t);
  for (const char* stem : {"handbuch", "akustik"}) {
    testing_support::WriteFile(t.data() + "/" + stem + ".nsx", "fremder Index");
  }
  const std::string old_bank = testing_support::ReadFile(t.data() + "/bank.dbf");

  EngineRun again;
  again.form.SetEdPath(t.data());
  again.form.lOld = true;
  again.form.cbAll = true;
  again.form.cbSich = false;
  again.run.DateiStruUp(true);

  EXPECT_TRUE(again.Shown().empty());
  for (const char* stem : {"handbuch", "akustik"}) {
    EXPECT_EQ(testing_support::ReadFile(t.data() + "/" + stem + ".nsx"), "fremder Index");
  }
  // Rebuilt: the copies are in the old-copy folder, without the index file.
  EXPECT_EQ(testing_support::ReadFile(t.data() + "/alt/bank.dbf"), old_bank);
  EXPECT_TRUE(fs::exists(t.data() + "/alt/artikel.dbf"));
  EXPECT_FALSE(fs::exists(t.data() + "/alt/artikel.nsx"));
  EXPECT_EQ(ReadTable(t.data(), "artikel.dbf").tags.size(), 10u);
  EXPECT_FALSE(fs::exists(testing_support::NewestBackup(t.data() + "/sich") + "/bank.dbf"));
}

TEST_F(DriverTest, ClientFoldersAreUpdatedAndABadClientCodeIsRefused) {
  WriteOldVardat(t.data());
  const std::string mand1 = t.install() + "/MAND1";        // a root: gets its "daten"
  const std::string mand2 = t.install() + "/MAND2";        // refused code
  const std::string mand3 = t.install() + "/MAND3/daten";  // a data folder
  fs::create_directories(mand1);
  fs::create_directories(mand2);
  WriteOldVardat(mand2);
  WriteOldVardat(mand3);
  const std::vector<Column> columns = {{"MANDPFAD", 'C', 120, 0}, {"MKZ", 'C', 10, 0}};
  testing_support::WriteTable(t.data(), "mandant",
                              {columns,
                               {{std::string("   "), std::string("LEER")},
                                {mand1 + "\\", std::string("M1")},
                                {mand2, std::string("../M2")},
                                {t.install() + "/GELOESCHT", std::string("M9")},
                                {mand3, std::string("M3")}},
                               {3},
                               {}});
  const auto mand2_before = testing_support::Snapshot(mand2);

  t.run.DateiStruUp(true);

  const update::ClientFolder refused{mand2, "../M2"};
  EXPECT_EQ(t.Shown(), (Messages{{"Update - Fehler", update::RefusedClientText(refused)}}));
  EXPECT_EQ(testing_support::Snapshot(mand2), mand2_before);
  EXPECT_FALSE(fs::exists(t.install() + "/M2"));
  EXPECT_FALSE(fs::exists(t.install() + "/GELOESCHT"));

  for (const std::string& folder : {mand1 + "/daten", mand3}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(fs::is_directory(folder + "/alt"));
    EXPECT_EQ(ReadTable(folder, "vardat.dbf").columns, CatalogColumns("VARDAT"));
    EXPECT_TRUE(fs::exists(folder + "/artikel.dbf"));
  }
  EXPECT_TRUE(fs::is_directory(mand1 + "/daten/reports"));
  EXPECT_TRUE(fs::exists(testing_support::NewestBackup(t.data() + "/sich") + "/M3/vardat.dbf"));
  EXPECT_FALSE(fs::exists(testing_support::NewestBackup(t.data() + "/sich") + "/LEER"));
  // The deleted client record went with the pack.
  EXPECT_EQ(ReadTable(t.data(), "mandant.dbf").rec_count, 4u);
  const std::string protocol = t.Protocol();
  EXPECT_TRUE(Contains(protocol, "Datenordner " + mand1 + "/daten")) << protocol;
  EXPECT_TRUE(Contains(protocol, "Datenordner " + mand3)) << protocol;
}

// Points the alias file at `path` for the lifetime of the object.
class AliasFileScope {
 public:
  explicit AliasFileScope(const std::string& path) { setenv("VLUP_ALIAS_FILE", path.c_str(), 1); }
  ~AliasFileScope() { unsetenv("VLUP_ALIAS_FILE"); }
};

// Runs in `folder` as the current folder for the lifetime of the object.
class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::string& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~CurrentFolderScope() { fs::current_path(before_); }

 private:
  fs::path before_;
};

void WriteClients(const std::string& folder, const std::vector<Row>& rows) {
  testing_support::WriteTable(folder, "mandant",
                              {{{"MANDPFAD", 'C', 120, 0}, {"MKZ", 'C', 10, 0}}, rows, {}, {}});
}

std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A client folder written on Windows ("C:\VELDRA\M9") is found through the drive map of the
// alias file; without a folder for its drive the client is skipped, and nothing is created
// for it (before, "./C:/VELDRA/M9/daten" appeared under the current folder).
TEST_F(DriverTest, AWindowsClientPathIsMappedOrSkipped) {
  struct Case {
    const char* name;
    const char* alias;  // '@' stands for the temporary folder
    bool updated;
  } cases[] = {
      {"with a drive map", "[veldra]\nPATH=/srv/VELDRA\n[laufwerke]\nc=@/laufwerk-c\n", true},
      {"without a drive map", "[veldra]\nPATH=/srv/VELDRA\n", false},
      {"without an alias file", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Windows uses a drive that the map does not name as it is, which is the real drive C:
    // outside the test's folder (MapWindowsPath's own test covers that answer).
    if (platform::SystemHasDrives() && !c.updated) continue;
    EngineRun run;
    const std::string drive_c = run.dir / "laufwerk-c";
    const std::string client = drive_c + "/VELDRA/M9";
    WriteOldVardat(run.data());
    WriteOldVardat(client);
    WriteClients(run.data(), {{std::string("C:\\VELDRA\\M9"), std::string("M9")}});
    const std::string alias_file = run.dir / "alias.cfg";
    if (c.alias != nullptr) {
      std::string content = c.alias;
      const size_t at = content.find('@');
      if (at != std::string::npos) content.replace(at, 1, run.dir.path());
      testing_support::WriteFile(alias_file, content);
    }
    AliasFileScope alias_scope(alias_file);
    const auto client_before = testing_support::Snapshot(client);
    const auto current_before = EntriesOf(".");

    run.run.DateiStruUp(true);
    CloseWindow(run);

    EXPECT_EQ(EntriesOf("."), current_before);
    EXPECT_FALSE(fs::exists(run.install() + "/C:"));
    EXPECT_EQ(ReadTable(run.data(), "vardat.dbf").columns, CatalogColumns("VARDAT"));
    const std::string protocol = run.Protocol();
    if (c.updated) {
      EXPECT_TRUE(run.Shown().empty()) << run.Shown().front().second;
      EXPECT_EQ(ReadTable(client, "vardat.dbf").columns, CatalogColumns("VARDAT"));
      EXPECT_TRUE(fs::exists(client + "/artikel.dbf"));
      EXPECT_TRUE(
          fs::exists(testing_support::NewestBackup(run.data() + "/sich") + "/M9/vardat.dbf"));
      EXPECT_TRUE(Contains(protocol, "Datenordner " + client)) << protocol;
      continue;
    }
    update::ClientFolder refused{"C:\\VELDRA\\M9", "M9"};
    refused.written = "C:\\VELDRA\\M9";
    refused.refusal = update::ClientRefusal::UnmappedDrive;
    const std::string text = update::RefusedClientText(refused);
    EXPECT_EQ(text,
              "DER MANDANTENPFAD \"C:\\VELDRA\\M9\" NENNT EIN WINDOWS-LAUFWERK, FÜR DAS IN DER "
              "ALIAS-DATEI " +
                  alias_file +
                  " KEIN ORDNER EINGETRAGEN IST (ABSCHNITT [laufwerke]). DER MANDANT WIRD NICHT "
                  "AKTUALISIERT.");
    EXPECT_EQ(run.Shown(), (Messages{{"Update - Fehler", text}}));
    EXPECT_TRUE(Contains(protocol, "Meldung \"Update - Fehler\": " + text)) << protocol;
    EXPECT_EQ(testing_support::Snapshot(client), client_before);
    EXPECT_EQ(EntriesOf(run.dir.path()),
              (c.alias != nullptr ? std::vector<std::string>{"VELDRA", "alias.cfg", "laufwerk-c"}
                                  : std::vector<std::string>{"VELDRA", "laufwerk-c"}));
    EXPECT_FALSE(fs::exists(testing_support::NewestBackup(run.data() + "/sich") + "/M9"));
  }
}

// A blank client code names no backup subfolder of its own: only a run with backups refuses
// the client; without backups it is updated like any other.
TEST_F(DriverTest, ABlankClientCodeOnlyBlocksTheBackup) {
  for (const bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "with backups" : "without backups");
    EngineRun run;
    const std::string client = run.install() + "/MAND1/daten";
    WriteOldVardat(run.data());
    WriteOldVardat(client);
    WriteClients(run.data(), {{client, std::string("   ")}});
    run.form.cbSich = backup;
    const auto client_before = testing_support::Snapshot(client);

    run.run.DateiStruUp(true);
    CloseWindow(run);

    const std::string protocol = run.Protocol();
    if (backup) {
      const std::string text = update::RefusedClientText({client, ""});
      EXPECT_EQ(text,
                "DAS MANDANTENKÜRZEL \"\" IST KEIN GÜLTIGER ORDNERNAME FÜR DIE SICHERUNG. "
                "DER MANDANT IN " +
                    client + " WIRD NICHT AKTUALISIERT.");
      EXPECT_EQ(run.Shown(), (Messages{{"Update - Fehler", text}}));
      EXPECT_EQ(testing_support::Snapshot(client), client_before);
      EXPECT_FALSE(Contains(protocol, "Datenordner " + client)) << protocol;
      // The main folder is backed up as always.
      EXPECT_TRUE(fs::exists(testing_support::NewestBackup(run.data() + "/sich") + "/vardat.dbf"));
    } else {
      EXPECT_TRUE(run.Shown().empty()) << run.Shown().front().second;
      EXPECT_EQ(ReadTable(client, "vardat.dbf").columns, CatalogColumns("VARDAT"));
      EXPECT_TRUE(fs::exists(client + "/artikel.dbf"));
      EXPECT_TRUE(Contains(protocol, "Datenordner " + client)) << protocol;
      // Nothing was backed up anywhere.
      EXPECT_TRUE(fs::is_empty(run.data() + "/sich"));
    }
  }
}

// The protocol names the folders as they are spelled on disk, whatever letters the data path
// and the client table use.
TEST_F(DriverTest, TheProtocolNamesTheFoldersAsSpelledOnDisk) {
  const std::string client = t.install() + "/Mand1/Daten";
  WriteOldVardat(t.data());
  WriteOldVardat(client);
  WriteClients(t.data(), {{testing_support::AsciiUpper(client), std::string("M1")}});
  t.form.SetEdPath(testing_support::AsciiUpper(t.data()));

  t.run.DateiStruUp(true);
  CloseWindow(t);

  EXPECT_TRUE(t.Shown().empty()) << t.Shown().front().second;
  const std::string protocol = t.Protocol();
  EXPECT_TRUE(
      Contains(protocol, "Datenpfad " + t.data() + "; Sicherung nach " + t.data() + "/sich;"))
      << protocol;
  EXPECT_TRUE(Contains(protocol, "Datenordner " + t.data() + "\n")) << protocol;
  EXPECT_TRUE(Contains(protocol, "Datenordner " + client + "\n")) << protocol;
  EXPECT_FALSE(Contains(protocol, testing_support::AsciiUpper(t.dir.path()))) << protocol;
  EXPECT_TRUE(fs::exists(testing_support::NewestBackup(t.data() + "/sich") + "/M1/vardat.dbf"));
  EXPECT_EQ(ReadTable(client, "vardat.dbf").columns, CatalogColumns("VARDAT"));
}

// A relative data path is taken in the current folder: the picture folder lands beside it,
// not at the top of the file system, and nothing appears outside the current folder.
TEST_F(DriverTest, ARelativeDataPathStaysInTheCurrentFolder) {
  WriteOldVardat(t.data());
  const bool top_picture_folder_before = fs::exists("/bild");
  const auto outside_before = EntriesOf(t.dir.path());
  {
    CurrentFolderScope in_installation(t.install());
    t.form.SetEdPath("daten");
    t.run.DateiStruUp(true);
    CloseWindow(t);
  }
  EXPECT_TRUE(t.Shown().empty()) << t.Shown().front().second;
  EXPECT_TRUE(fs::is_directory(t.install() + "/bild"));
  EXPECT_EQ(fs::exists("/bild"), top_picture_folder_before);
  EXPECT_EQ(EntriesOf(t.dir.path()), outside_before);
  EXPECT_TRUE(fs::exists(testing_support::NewestBackup(t.data() + "/sich") + "/vardat.dbf"));
  EXPECT_EQ(ReadTable(t.data(), "vardat.dbf").columns, CatalogColumns("VARDAT"));
  EXPECT_TRUE(Contains(t.Protocol(), "==== Ende Strukturupdate"));
}

TEST_F(DriverTest, ATableInUseIsSkippedWithItsMessageAndTheRunGoesOn) {
  WriteOldVardat(t.data());
  WriteOldArtikel(t.data());
  const auto artikel_before = testing_support::Snapshot(t.data(), {"alt", "sich", "vardat"});
  {
    testing_support::TableHolder holder(t.data(), "artikel.dbf");
    t.run.DateiStruUp(true);
  }
  EXPECT_EQ(
      t.Shown(),
      (Messages{{"Update - Fehler", "DATEI ARTIKEL.DBF WIRD VERWENDET, UPDATE NICHT MÖGLICH"}}));
  for (const auto& [name, content] : artikel_before) {
    EXPECT_EQ(testing_support::ReadFile(t.data() + "/" + name), content) << name;
  }
  EXPECT_TRUE(fs::exists(t.data() + "/bank.dbf"));
  EXPECT_FALSE(fs::exists(t.data() + "/alt/artikel.dbf"));
  const std::string protocol = t.Protocol();
  EXPECT_TRUE(Contains(protocol, "artikel.dbf: übersprungen")) << protocol;
  EXPECT_TRUE(Contains(protocol, "Meldung \"Update - Fehler\": DATEI ARTIKEL.DBF WIRD VERWENDET"));
}

// With REORGANISATION too, a held table is left as it is, its index included: the walk goes on
// with the later tables, the client folder and the place-name clean-up.
TEST_F(DriverTest, AHeldTableUnderReorganisationKeepsItsIndexAndTheWalkGoesOn) {
  WriteOldVardat(t.data());
  WriteOldArtikel(t.data());
  WriteOrt(t.data());
  const std::string mand = t.install() + "/MAND1";
  fs::create_directories(mand);
  testing_support::WriteTable(
      t.data(), "mandant",
      {{{"MANDPFAD", 'C', 120, 0}, {"MKZ", 'C', 10, 0}}, {{mand, std::string("M1")}}, {}, {}});
  t.form.cbAll = true;
  const auto artikel_before = testing_support::Snapshot(t.data(), {"alt", "sich", "vardat"});
  {
    testing_support::TableHolder holder(t.data(), "artikel.dbf");
    t.run.DateiStruUp(true);
  }
  EXPECT_EQ(
      t.Shown(),
      (Messages{{"Update - Fehler", "DATEI ARTIKEL.DBF WIRD VERWENDET, UPDATE NICHT MÖGLICH"}}));
  for (const auto& [name, content] : artikel_before) {
    if (name.rfind("artikel.", 0) != 0) continue;
    EXPECT_EQ(testing_support::ReadFile(t.data() + "/" + name), content) << name;
  }
  EXPECT_TRUE(fs::exists(t.data() + "/bank.dbf"));    // a later table
  EXPECT_TRUE(fs::exists(mand + "/daten/bank.dbf"));  // the client folder
  EXPECT_EQ(ReadTable(t.data(), "ort.dbf").rec_count, 2u);
  EXPECT_TRUE(Contains(t.Protocol(), "==== Ende Strukturupdate"));
}

TEST_F(DriverTest, APriceListRunDoesNothingElse) {
  WriteOldVardat(t.data());
  t.form.lPreise = true;
  try {
    t.run.DateiStruUp(true);
  } catch (const std::exception&) {
    // The price list reorganisation may fail on this bare folder; it is not under test here.
  }
  EXPECT_FALSE(fs::exists(t.data() + "/sich"));
  EXPECT_FALSE(fs::exists(t.install() + "/bild"));
  EXPECT_FALSE(fs::exists(t.data() + "/artikel.dbf"));
  EXPECT_TRUE(fs::is_empty(t.data() + "/alt"));
  EXPECT_TRUE(Contains(t.Protocol(), "Reorganisation der Glaspreislisten"));
}

TEST_F(DriverTest, AProtocolThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
  WriteOldVardat(t.data());
  fs::create_directories(t.data() + "/struprot.txt");  // a folder where the file should be
  t.run.DateiStruUp(true);
  const Messages shown = t.Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Update");
  EXPECT_TRUE(Contains(shown[0].second, "struprot.txt konnte nicht geschrieben werden"));
  EXPECT_TRUE(fs::exists(t.data() + "/artikel.dbf"));
}

}  // namespace
