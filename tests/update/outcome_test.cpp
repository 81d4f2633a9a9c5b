// The outcome of an update run on temporary installations: a run that leaves tables behind
// says so (end text, protocol, problem list), an incomplete backup stops the data folder before
// a table changes, a second run at the same time leaves the folder alone, and the backup made
// before an interrupted run survives the run that finishes the job.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "files/run_marker.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "support/backup_generation.h"
#include "support/engine_run.h"
#include "support/full_disk.h"
#include "support/index_probe.h"
#include "support/xbase_tables.h"

namespace {

using testing_support::CatalogColumns;
using testing_support::Column;
using testing_support::EngineRun;
using testing_support::ReadFile;
using testing_support::Row;

namespace fs = std::filesystem;
using testing_support::Contains;

// A table of the catalog in an older structure (its first `fields` fields) with `records`
// records numbered in its first field.
void WriteOld(const std::string& folder, const std::string& stem, const std::string& entry,
              size_t fields, int records) {
  std::vector<Column> columns = CatalogColumns(entry);
  columns.resize(fields);
  std::vector<Row> rows;
  for (int i = 1; i <= records; ++i) {
    Row row(columns.size(), xbase::Null{});
    if (columns[0].type == 'N') {
      row[0] = static_cast<double>(i);
    } else {
      row[0] = "R" + std::to_string(i);
    }
    rows.push_back(row);
  }
  testing_support::WriteTable(folder, stem, {columns, rows, {}, {}});
}

void WriteOldInstallation(const std::string& data) {
  WriteOld(data, "vardat", "VARDAT", 12, 1);
  WriteOld(data, "artikel", "ARTIKEL", 20, 3);
  WriteOld(data, "arzt", "ARZT", 5, 4);
}

std::string LastLine(const std::string& text) {
  const size_t end = text.find_last_not_of('\n');
  const size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

class OutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    fs::remove_all(t.dir / "probe");
    WriteOldInstallation(t.data());
  }
  EngineRun t;
};

TEST_F(OutcomeTest, ACleanRunKeepsThePlainEndTextAndSumsTheTablesInTheLastLine) {
  t.run.FormActivate();
  ASSERT_TRUE(t.run.Finished());
  EXPECT_EQ(t.view.end_text, "Programmupdate beendet.");
  EXPECT_FALSE(t.view.with_problems);
  EXPECT_EQ(t.run.Outcome(), RunOutcome::Finished);
  const std::string last = LastLine(t.Protocol());
  EXPECT_TRUE(Contains(last, "==== Ende Strukturupdate: Summe: ")) << last;
  EXPECT_TRUE(Contains(last, " – Programmupdate beendet.")) << last;
  EXPECT_TRUE(Contains(last, "3 neu aufgebaut")) << last;  // vardat, artikel, arzt
  EXPECT_FALSE(Contains(last, "übersprungen")) << last;
  EXPECT_FALSE(Contains(last, "fehlgeschlagen")) << last;
  EXPECT_FALSE(fs::exists(t.data() + "/" + files::kRunMarkerName));
}

TEST_F(OutcomeTest, ATableInUseMakesTheRunEndWithErrors) {
  {
    testing_support::TableHolder holder(t.data(), "artikel.dbf");
    t.run.FormActivate();
  }
  ASSERT_TRUE(t.run.Finished());
  EXPECT_TRUE(t.view.with_problems);
  EXPECT_EQ(t.view.end_text,
            "Programmupdate mit Fehlern beendet – 1 Datei wurde nicht aktualisiert, siehe "
            "struprot.txt");
  EXPECT_EQ(t.run.Outcome(), RunOutcome::FinishedWithProblems);
  const std::string protocol = t.Protocol();
  EXPECT_TRUE(Contains(protocol, "Nicht aktualisiert: " + t.data() + "/artikel.dbf (übersprungen"))
      << protocol;
  EXPECT_TRUE(Contains(LastLine(protocol), "1 übersprungen")) << protocol;
}

// The walk ends on a general failure: the table that failed, the tables after it and the
// client folders are all counted.
// A client folder that vanishes in the middle of its tables (a network drive gone): the rest
// of that folder is counted as not reached, and the walk goes on with the next client.
TEST_F(OutcomeTest, AFailureOfAWholeFolderEndsThatFolderAndTheWalkGoesOn) {
  const std::string gone = t.install() + "/MAND1";
  const std::string next = t.install() + "/MAND2";
  fs::create_directories(gone);
  fs::create_directories(next);
  testing_support::WriteTable(t.data(), "mandant",
                              {{{"MANDPFAD", 'C', 120, 0}, {"MKZ", 'C', 10, 0}},
                               {{gone, std::string("M1")}, {next, std::string("M2")}},
                               {},
                               {}});
  bool vanished = false;
  t.run.on_process_messages = [&] {
    const std::string data = gone + "/daten";
    if (vanished || t.run.cPath != data || !fs::exists(data + "/artikel.dbf")) return;
    fs::rename(data, gone + "/daten-weg");
    vanished = true;
  };
  t.run.FormActivate();
  ASSERT_TRUE(vanished);
  ASSERT_TRUE(t.run.Finished());
  EXPECT_TRUE(t.view.with_problems);
  EXPECT_GT(t.run.tally.Count(RunTally::Result::NotReached), 100);
  const std::string protocol = t.Protocol();
  EXPECT_TRUE(Contains(protocol, "Allgemeiner Fehler in " + gone + "/daten")) << protocol;
  EXPECT_TRUE(Contains(protocol, "Nicht aktualisiert: " + gone + "/daten/bank.dbf (nicht erreicht"))
      << protocol;
  // The next client was updated in full.
  EXPECT_TRUE(fs::exists(next + "/daten/bank.dbf"));
  EXPECT_FALSE(Contains(protocol, "Nicht aktualisiert: " + next)) << protocol;
  EXPECT_TRUE(Contains(t.view.end_text, "mit Fehlern beendet"));
}

TEST_F(OutcomeTest, AnIncompleteBackupStopsTheFolderBeforeAnyTableChanges) {
  testing_support::BlockBackupCopy(t.data() + "/sich", "artikel.dbf");
  const auto before = testing_support::Snapshot(t.data(), {"sich", "struprot.txt", "alt"});

  t.run.FormActivate();  // the question is answered with No

  EXPECT_EQ(testing_support::Snapshot(t.data(), {"sich", "struprot.txt", "alt"}), before);
  ASSERT_GE(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[0].caption, "Update - Fehler");
  EXPECT_TRUE(Contains(t.dialogs.shown[0].text, "IST UNVOLLSTÄNDIG")) << t.dialogs.shown[0].text;
  EXPECT_TRUE(Contains(t.dialogs.shown[0].text, "artikel.dbf: ")) << t.dialogs.shown[0].text;
  EXPECT_EQ(t.dialogs.shown[1].kind, platform::RecordingDialogs::Shown::Kind::Abfrage);
  EXPECT_TRUE(t.view.with_problems);
  const std::string protocol = t.Protocol();
  EXPECT_FALSE(Contains(protocol, "Sicherung nach " + t.data() + "/sich gemacht")) << protocol;
  EXPECT_TRUE(Contains(protocol, "unvollständig: 1 Dateien")) << protocol;
  EXPECT_TRUE(Contains(protocol, "(übersprungen: keine vollständige Sicherung)")) << protocol;
}

// The backup folder on a disk with less room than the copies and a reserve need: no copy is
// begun, and a scripted run (the question is not answered) stops before a table of the folder
// changes. Its figures must not read as if the room sufficed.
TEST_F(OutcomeTest, ADiskTooSmallForTheBackupStopsTheFolderBeforeAnyTableChanges) {
  testing_support::FullDisk disk(t.dir / "voll");
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here (needs root)";
  t.form.edSichPath = t.dir / "voll";
  const auto before = testing_support::Snapshot(t.data(), {"struprot.txt", "alt"});

  t.run.FormActivate();

  EXPECT_EQ(testing_support::Snapshot(t.data(), {"struprot.txt", "alt"}), before);
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_TRUE(Contains(t.dialogs.shown[0].text, "IST UNVOLLSTÄNDIG")) << t.dialogs.shown[0].text;
  // Found before the first copy: the free space is less than the copies need, and the figures
  // say so.
  std::smatch figures;
  const std::string protocol = t.Protocol();
  ASSERT_TRUE(std::regex_search(protocol, figures,
                                std::regex("nicht genug Platz auf dem Laufwerk der Sicherung: "
                                           "([0-9]+) MB werden gebraucht \\(davon [0-9]+ MB "
                                           "Reserve\\), ([0-9]+) MB sind frei")))
      << protocol;
  EXPECT_GT(std::stoull(figures[1]), std::stoull(figures[2])) << protocol;
  EXPECT_TRUE(t.view.with_problems);
  EXPECT_FALSE(fs::exists(t.data() + "/bank.dbf"));
}

TEST_F(OutcomeTest, AnIncompleteBackupCanBeAcceptedAndTheUpdateGoesOn) {
  testing_support::BlockBackupCopy(t.data() + "/sich", "artikel.dbf");
  t.dialogs.ScriptAnswer(platform::kIdYes);
  t.run.FormActivate();
  EXPECT_EQ(testing_support::ReadTable(t.data(), "artikel.dbf").columns, CatalogColumns("ARTIKEL"));
  EXPECT_TRUE(Contains(t.Protocol(), "Update ohne vollständige Sicherung fortgesetzt"));
  EXPECT_FALSE(t.view.with_problems);
}

TEST_F(OutcomeTest, ASecondRunAtTheSameTimeLeavesTheFolderAlone) {
  platform::File marker;
  ASSERT_TRUE(marker.Open(t.data() + "/" + files::kRunMarkerName, platform::OpenMode::CreateNew));
  ASSERT_EQ(marker.Lock(true), platform::LockResult::Locked);
  const auto before = testing_support::Snapshot(t.data(), {"struprot.txt"});

  t.run.FormActivate();

  EXPECT_TRUE(t.view.with_problems);
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_TRUE(Contains(t.dialogs.shown[0].text, "LÄUFT BEREITS EIN UPDATE"));
  auto after = testing_support::Snapshot(t.data(), {"struprot.txt"});
  EXPECT_EQ(after, before);
  EXPECT_FALSE(fs::exists(t.data() + "/bank.dbf"));
}

// A run killed while it rebuilds its second table (the first is already replaced), then the
// run that finishes the job: the backup and the old copy still hold the original tables.
TEST_F(OutcomeTest, TheBackupOfAnInterruptedRunSurvivesTheRunThatFinishesIt) {
  const std::string original_artikel = ReadFile(t.data() + "/artikel.dbf");
  const std::string original_arzt = ReadFile(t.data() + "/arzt.dbf");

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    EngineRun child;
    child.form.SetEdPath(t.data());
    child.form.lOld = true;
    child.run.cUpdatePath = t.install() + "/StruUp/";
    int calls = 0;
    // vardat (1 record) and artikel (3) come first; the first record of arzt ends the process.
    child.run.on_record_migrated = [&calls](uint32_t) {
      if (++calls == 5) raise(SIGKILL);
    };
    try {
      child.run.DateiStruUp(true);
    } catch (...) {
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_EQ(testing_support::ReadTable(t.data(), "artikel.dbf").columns,
            CatalogColumns("ARTIKEL"));  // the first table was replaced before the kill
  ASSERT_EQ(ReadFile(testing_support::NewestBackup(t.data() + "/sich") + "/artikel.dbf"),
            original_artikel);

  t.run.FormActivate();

  EXPECT_EQ(ReadFile(testing_support::NewestBackup(t.data() + "/sich") + "/artikel.dbf"),
            original_artikel);
  EXPECT_EQ(ReadFile(testing_support::NewestBackup(t.data() + "/sich") + "/arzt.dbf"),
            original_arzt);
  EXPECT_EQ(ReadFile(t.data() + "/alt/artikel.dbf"), original_artikel);
  EXPECT_EQ(testing_support::ReadTable(t.data(), "arzt.dbf").columns, CatalogColumns("ARZT"));
  EXPECT_EQ(testing_support::ReadTable(t.data(), "arzt.dbf").rows.size(), 4u);
  ASSERT_FALSE(t.dialogs.shown.empty());
  EXPECT_TRUE(Contains(t.dialogs.shown[0].text, "WURDE UNTERBROCHEN"));
  EXPECT_TRUE(Contains(t.Protocol(), "wurde unterbrochen; dieser Lauf führt es zu Ende"))
      << t.Protocol();
  EXPECT_FALSE(t.view.with_problems);
  EXPECT_FALSE(fs::exists(t.data() + "/" + files::kRunMarkerName));
}

}  // namespace

namespace {

TEST_F(OutcomeTest, ARefusedClientFolderCountsAsNotUpdated) {
  const std::string mand = t.install() + "/MAND1";
  fs::create_directories(mand);
  testing_support::WriteTable(
      t.data(), "mandant",
      {{{"MANDPFAD", 'C', 120, 0}, {"MKZ", 'C', 10, 0}}, {{mand, std::string("../M1")}}, {}, {}});
  t.run.FormActivate();
  ASSERT_TRUE(t.run.Finished());
  EXPECT_TRUE(t.view.with_problems);
  // A folder, not a table.
  EXPECT_EQ(t.view.end_text,
            "Programmupdate mit Fehlern beendet – 1 Ordner wurde nicht aktualisiert, siehe "
            "struprot.txt");
  EXPECT_TRUE(Contains(t.Protocol(), "Nicht aktualisiert: " + mand + " (übersprungen"))
      << t.Protocol();
  EXPECT_TRUE(Contains(LastLine(t.Protocol()), "; Ordner: 1 übersprungen")) << t.Protocol();
  EXPECT_FALSE(fs::exists(mand + "/daten"));
}

// How often `part` occurs in `text`.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The table list requests the settings table by three names (vardat, vardat2, vardat3), in the
// main and the client folder: a branch's copy held by another program is judged and named once
// per run, one table per branch in the end text and the protocol's list. The refused client is
// a folder.
TEST_F(OutcomeTest, ABranchTableCountsOnceAndARefusedClientAsAFolder) {
  std::vector<std::string> branches;
  for (const char* name : {"filiale1", "filiale2"}) {
    const std::string branch = t.install() + "/" + name;
    fs::create_directories(branch + "/alt");
    WriteOld(branch, "vardat", "VARDAT", 12, 1);
    branches.push_back(branch);
  }
  t.form.edFilialPfad1 = branches[0];
  t.form.edOldFil1 = branches[0] + "/alt";
  t.form.edFilialPfad2 = branches[1];
  t.form.edOldFil2 = branches[1] + "/alt";
  const std::string client = t.install() + "/MAND1";
  const std::string refused = t.install() + "/MAND2";
  fs::create_directories(client);
  fs::create_directories(refused);
  WriteOld(client, "vardat", "VARDAT", 12, 1);
  testing_support::WriteTable(t.data(), "mandant",
                              {{{"MANDPFAD", 'C', 120, 0}, {"MKZ", 'C', 10, 0}},
                               {{client, std::string("M1")}, {refused, std::string("../M2")}},
                               {},
                               {}});
  {
    testing_support::TableHolder first(branches[0], "vardat.dbf");
    testing_support::TableHolder second(branches[1], "vardat.dbf");
    t.run.FormActivate();
  }
  ASSERT_TRUE(t.run.Finished());
  EXPECT_TRUE(t.view.with_problems);
  EXPECT_EQ(t.view.end_text,
            "Programmupdate mit Fehlern beendet – 2 Dateien und 1 Ordner wurden nicht "
            "aktualisiert, siehe struprot.txt");
  const std::string protocol = t.Protocol();
  EXPECT_EQ(Occurrences(protocol,
                        "vardat.dbf: übersprungen, die Tabelle wird von einem anderen "
                        "Programm verwendet"),
            2u)
      << protocol;
  std::string shown;
  for (const auto& [caption, text] : t.Shown()) shown += text + "\n";
  EXPECT_EQ(Occurrences(shown, "DATEI VARDAT.DBF WIRD VERWENDET"), 2u) << shown;
  for (const std::string& branch : branches) {
    EXPECT_EQ(Occurrences(protocol, "Nicht aktualisiert: " + branch + "/vardat.dbf ("), 1u)
        << protocol;
  }
  EXPECT_EQ(Occurrences(protocol, "Nicht aktualisiert: " + refused + " ("), 1u) << protocol;
  EXPECT_EQ(t.run.tally.Problems(), 3);
  // The client's own settings table was brought up to date.
  EXPECT_EQ(testing_support::ReadTable(client, "vardat.dbf").columns, CatalogColumns("VARDAT"));
}

// Values that a new field cannot hold (texts that are no number in a field that became
// numeric) and texts cut by a narrower field: one message per table and kind once its records
// are in, with the field, the count and the first records; the run ends with problems and says
// how many values were lost.
TEST_F(OutcomeTest, LostValuesAreToldOncePerTableAndEndTheRunWithProblems) {
  const std::vector<Column> old = {
      {"BANKNAME", 'C', 40, 0}, {"BLZ", 'C', 10, 0}, {"KTO", 'C', 10, 0}};
  testing_support::WriteTable(
      t.data(), "bank",
      {old,
       {{std::string("Sparkasse"), std::string("37050198"), std::string("1")},
        {std::string("Volksbank"), std::string("keine"), std::string("2")},
        {std::string("Post"), std::string("unbekannt"), std::string("3")},
        {std::string("X"), std::string("3705x"), std::string("4")},
        {std::string("Bank mit einem Namen, der nicht passt"), std::string("20040000"),
         std::string("5")}},
       {},
       {}});

  t.run.FormActivate();

  ASSERT_TRUE(t.run.Finished());
  EXPECT_EQ(testing_support::ReadTable(t.data(), "bank.dbf").ColumnValues("BLZ"),
            (std::vector<std::string>{"37050198", "", "", "", "20040000"}));
  std::vector<std::string> about_bank;
  for (const auto& [caption, text] : t.Shown()) {
    if (Contains(text, "BANK.DBF")) about_bank.push_back(text);
  }
  EXPECT_EQ(about_bank,
            (std::vector<std::string>{
                "DATEI BANK.DBF: 1 TEXT WURDE FÜR SCHMALERE FELDER GEKÜRZT\r\nWelche Felder "
                "und Datensätze: siehe struprot.txt",
                "DATEI BANK.DBF: 3 WERTE KONNTEN NICHT IN DIE NEUE STRUKTUR ÜBERNOMMEN WERDEN "
                "UND BLEIBEN LEER\r\nBLZ: 3 Werte nicht übernommen, Feld leer (Datensätze 2, 3, "
                "4)\r\nEinzelheiten stehen in struprot.txt."}));
  EXPECT_TRUE(t.view.with_problems);
  EXPECT_EQ(t.run.Outcome(), RunOutcome::FinishedWithProblems);
  EXPECT_EQ(t.view.end_text,
            "Programmupdate mit Fehlern beendet – 4 Werte wurden nicht vollständig übernommen, "
            "siehe struprot.txt");
  const std::string protocol = t.Protocol();
  EXPECT_TRUE(Contains(protocol, "Nicht vollständig übernommen: " + t.data() +
                                     "/bank.dbf (1 Wert für schmalere Felder gekürzt; 3 Werte "
                                     "nicht übernommen, Felder leer)"))
      << protocol;
  EXPECT_TRUE(Contains(LastLine(protocol), "; 4 Werte nicht vollständig übernommen")) << protocol;
  EXPECT_FALSE(Contains(protocol, "unbekannt")) << "a field value in the protocol";
}

}  // namespace
