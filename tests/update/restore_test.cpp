// The restore run on real temporary installations: the demo installation is updated (its
// tables change structure), then put back from its backup. Every table of the main data folder
// and of the client folder must come back byte for byte, as one set of files; a damaged backup
// file, a table in use, an incomplete backup and a run answered No each leave their tables as
// they are and say so; the check-only restore changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "base/crc32.h"
#include "base/letters.h"
#include "files/backup_manifest.h"
#include "files/run_marker.h"
#include "platform/dialogs.h"
#include "platform/fs.h"
#include "restore_installation.h"
#include "run/collate.h"
#include "support/backup_generation.h"
#include "support/index_probe.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"

namespace {

namespace fs = std::filesystem;
using restore_test::ReadInstallation;
using restore_test::TableFiles;
using restore_test::TableSetDifferences;
using restore_test::WholeRun;
using testing_support::Contains;
using testing_support::ReadFile;
using testing_support::WriteFile;
using Installation = std::map<std::string, TableFiles>;

// The tables a run left behind, for failure messages.
std::string Problems(const TFortschritt& run) {
  std::string text;
  for (const RunTally::Entry& entry : run.tally.ProblemEntries()) {
    text += entry.table + ": " + RunTally::Describe(entry.result) + " " + entry.reason + "\n";
  }
  return text;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    fs::remove_all(dir / "probe");
    ApplyCollation();
    restore_test::WriteInstallation(veldra);
    before_update = ReadInstallation(veldra);
    ASSERT_NO_FATAL_FAILURE(restore_test::Update(veldra));
    after_update = ReadInstallation(veldra);
    // The update changed tables of both folders: there is something to put back.
    ASSERT_FALSE(TableSetDifferences(before_update.at("daten"), after_update.at("daten")).empty());
    ASSERT_FALSE(
        TableSetDifferences(before_update.at("mandant2"), after_update.at("mandant2")).empty());
  }

  // A restore run; `answer` is given to its question.
  void Restore(WholeRun& r, int answer = platform::kIdYes, bool check_only = false) {
    r.form.restore = true;
    r.form.check_only = check_only;
    r.dialogs.ScriptAnswer(answer);
    r.run.FormActivate();
  }

  std::vector<std::string> Questions(const WholeRun& r) const {
    std::vector<std::string> texts;
    for (const auto& shown : r.dialogs.shown) {
      if (shown.kind == platform::RecordingDialogs::Shown::Kind::Abfrage) {
        texts.push_back(shown.text);
      }
    }
    return texts;
  }

  std::string Protocol() const { return ReadFile(veldra + "/daten/struprot.txt"); }

  testing_support::TempDir dir;
  const std::string veldra = dir / "VELDRA";
  Installation before_update;
  Installation after_update;
};

TEST_F(RestoreTest, EveryTableComesBackByteForByteAndItsFormerFilesGoToAlt) {
  WholeRun r(veldra);
  Restore(r);
  ASSERT_TRUE(r.run.Finished());
  EXPECT_EQ(r.run.Outcome(), RunOutcome::Finished) << Problems(r.run);
  EXPECT_EQ(r.view.end_text, "Rücksicherung beendet.");
  EXPECT_FALSE(r.view.with_problems);

  const Installation now = ReadInstallation(veldra);
  for (const std::string& folder : restore_test::RestoredFolders()) {
    SCOPED_TRACE(folder);
    // Every table of the backup is its whole former set again: no file differs, none is
    // missing, and no file the update added to a table (a memo, long names) is left with it.
    EXPECT_EQ(Lines(TableSetDifferences(before_update.at(folder), now.at(folder))), "");
    // The files each restored table had before the restore are in the folder's alt.
    const TableFiles old = restore_test::ReadTableFiles(veldra + "/" + folder + "/alt");
    TableFiles replaced;
    for (const auto& [name, content] : after_update.at(folder)) {
      for (const std::string& restored :
           TableSetDifferences(before_update.at(folder), after_update.at(folder))) {
        if (restore_test::StemOf(restored) == restore_test::StemOf(name)) replaced[name] = content;
      }
    }
    ASSERT_FALSE(replaced.empty());
    for (const auto& [name, content] : replaced) {
      ASSERT_TRUE(old.count(name)) << name << " fehlt in alt";
      EXPECT_TRUE(old.at(name) == content) << name << " in alt ist nicht die ersetzte Datei";
    }
    EXPECT_FALSE(fs::exists(veldra + "/" + folder + "/" + files::kRunMarkerName));
  }

  // What was asked, and what the protocol says.
  const std::vector<std::string> questions = Questions(r);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(Contains(questions[0], "Datenordner " + veldra + "/daten: Sicherung vom "))
      << questions[0];
  EXPECT_TRUE(Contains(questions[0], "Datenordner " + veldra + "/mandant2: Sicherung vom "))
      << questions[0];
  EXPECT_TRUE(
      Contains(questions[0], testing_support::NewestBackup(veldra + "/daten/sich") + "/M02"))
      << questions[0];
  EXPECT_TRUE(Contains(questions[0], "abweichende Dateien: ")) << questions[0];
  EXPECT_TRUE(Contains(questions[0], "in den Ordner alt")) << questions[0];
  const std::string protocol = Protocol();
  EXPECT_TRUE(Contains(protocol, "==== Beginn Rücksicherung: Datenpfad " + veldra + "/daten"));
  EXPECT_TRUE(Contains(protocol, "artikel.dbf: zurückgesichert, die bisherigen Dateien liegen in " +
                                     veldra + "/mandant2/alt"))
      << protocol;
  EXPECT_TRUE(Contains(protocol, " zurückgesichert – Rücksicherung beendet.\n")) << protocol;

  // A second restore finds nothing to do: no question, nothing changed.
  WholeRun again(veldra);
  Restore(again);
  EXPECT_TRUE(Questions(again).empty());
  EXPECT_EQ(again.run.Outcome(), RunOutcome::Finished);
  EXPECT_EQ(again.run.tally.Count(RunTally::Result::Restored), 0);
  EXPECT_GT(again.run.tally.Count(RunTally::Result::Unchanged), 15);
  EXPECT_EQ(ReadInstallation(veldra), now);
}

TEST_F(RestoreTest, TheCheckOnlyRestoreListsWhatItWouldDoAndChangesNothing) {
  // The client's backup says it was made from another folder (an installation that moved).
  files::ManifestRead client =
      files::ReadBackupManifest(testing_support::NewestBackup(veldra + "/daten/sich") + "/M02");
  ASSERT_EQ(client.state, files::ManifestState::Complete);
  client.manifest.data_folder = "/alt/VELDRA/mandant2";
  std::string failure;
  ASSERT_TRUE(
      files::WriteBackupManifest(testing_support::NewestBackup(veldra + "/daten/sich") + "/M02",
                                 client.manifest, true, &failure));
  const auto before = testing_support::Snapshot(veldra, {"daten/struprot.txt"});
  WholeRun r(veldra);
  Restore(r, platform::kIdYes, /*check_only=*/true);
  EXPECT_EQ(testing_support::Snapshot(veldra, {"daten/struprot.txt"}), before);
  EXPECT_TRUE(r.dialogs.shown.empty());
  EXPECT_EQ(r.view.end_text, "Prüflauf der Rücksicherung beendet – es wurde nichts verändert.");
  EXPECT_EQ(r.run.Outcome(), RunOutcome::Finished);
  const std::string report = Lines(r.view.report);
  EXPECT_TRUE(Contains(report, "Prüflauf: es wird nichts verändert.")) << report;
  EXPECT_TRUE(Contains(report, "Datenordner " + veldra + "/mandant2: Sicherung vom ")) << report;
  EXPECT_TRUE(Contains(report, "  artikel.dbf: weicht ab (artikel.dbf")) << report;
  EXPECT_TRUE(Contains(report,
                       "  ACHTUNG: Diese Sicherung wurde vom Datenordner "
                       "/alt/VELDRA/mandant2 gemacht, nicht von " +
                           veldra + "/mandant2.\n"))
      << report;
  EXPECT_FALSE(Contains(report, "nicht von " + veldra + "/daten.")) << report;
}

TEST_F(RestoreTest, AnsweredNoNothingChangesAndNothingCountsAsRun) {
  const auto before = testing_support::Snapshot(veldra, {"daten/struprot.txt"});
  WholeRun r(veldra);
  Restore(r, platform::kIdNo);
  EXPECT_EQ(testing_support::Snapshot(veldra, {"daten/struprot.txt"}), before);
  EXPECT_EQ(Questions(r).size(), 1u);
  EXPECT_EQ(r.run.Outcome(), RunOutcome::NotStarted);
  EXPECT_EQ(r.view.end_text, "Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
}

// A backup file that is not what the manifest says (changed, cut short, gone) is never put
// back: its table stays as it is, and the message and the end of the run name it.
TEST_F(RestoreTest, ADamagedBackupFileIsRefusedAndNamed) {
  const std::string sich = testing_support::NewestBackup(veldra + "/daten/sich");
  std::string artikel = ReadFile(sich + "/artikel.dbf");
  artikel[artikel.size() / 2] ^= 0x20;  // same size, one bit
  WriteFile(sich + "/artikel.dbf", artikel);
  fs::resize_file(sich + "/kasse.nsx", fs::file_size(sich + "/kasse.nsx") - 512);
  fs::remove(sich + "/liefer.dbf");

  WholeRun r(veldra);
  Restore(r);
  ASSERT_TRUE(r.run.Finished());
  EXPECT_EQ(r.run.Outcome(), RunOutcome::FinishedWithProblems);
  EXPECT_EQ(r.view.end_text,
            "Rücksicherung mit Fehlern beendet – 3 Dateien wurden nicht zurückgesichert, siehe "
            "struprot.txt");

  const Installation now = ReadInstallation(veldra);
  struct Damage {
    const char* table;
    const char* named;  // the backup file the message names
  } damages[] = {{"artikel", "artikel.dbf"}, {"kasse", "kasse.nsx"}, {"liefer", "liefer.dbf"}};
  std::string messages;
  for (const auto& shown : r.dialogs.shown) messages += shown.caption + ": " + shown.text + "\n";
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.table);
    // Left as the update made it.
    for (const auto& [name, content] : after_update.at("daten")) {
      if (restore_test::StemOf(name) == d.table) {
        EXPECT_TRUE(now.at("daten").at(name) == content) << name;
      }
    }
    const std::string path = veldra + "/daten/" + d.table + ".dbf";
    EXPECT_TRUE(Contains(messages, "Rücksicherung: DIE SICHERUNG DER TABELLE " + path +
                                       " IST BESCHÄDIGT:\r\n" + d.named))
        << messages;
    bool listed = false;
    for (const RunTally::Entry& entry : r.run.tally.ProblemEntries()) {
      if (entry.table == path) {
        listed = true;
        EXPECT_EQ(entry.result, RunTally::Result::Skipped);
        EXPECT_TRUE(Contains(entry.reason, d.named)) << entry.reason;
      }
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(Contains(Protocol(), "Nicht zurückgesichert: " + path + " (übersprungen"));
  }
  // The question already named them.
  ASSERT_EQ(Questions(r).size(), 1u);
  EXPECT_TRUE(Contains(Lines(r.view.report),
                       "  artikel.dbf: wird nicht zurückgesichert, die Sicherung ist beschädigt: "
                       "artikel.dbf stimmt nicht mit dem Verzeichnis der Sicherung überein"))
      << Lines(r.view.report);
  // The other tables came back.
  TableFiles others_before = before_update.at("daten");
  TableFiles others_now = now.at("daten");
  for (const Damage& d : damages) {
    std::erase_if(others_before,
                  [&](const auto& f) { return restore_test::StemOf(f.first) == d.table; });
    std::erase_if(others_now,
                  [&](const auto& f) { return restore_test::StemOf(f.first) == d.table; });
  }
  EXPECT_EQ(Lines(TableSetDifferences(others_before, others_now)), "");
}

TEST_F(RestoreTest, ATableInUseIsSkippedAndReported) {
  WholeRun r(veldra);
  {
    testing_support::TableHolder holder(veldra + "/daten", "kasse.dbf");
    Restore(r);
  }
  ASSERT_TRUE(r.run.Finished());
  EXPECT_EQ(r.run.Outcome(), RunOutcome::FinishedWithProblems);
  const Installation now = ReadInstallation(veldra);
  for (const auto& [name, content] : after_update.at("daten")) {
    if (restore_test::StemOf(name) == "kasse") {
      EXPECT_TRUE(now.at("daten").at(name) == content) << name;
    }
  }
  EXPECT_EQ(now.at("daten").at("artikel.dbf"), before_update.at("daten").at("artikel.dbf"));
  const std::vector<RunTally::Entry> problems = r.run.tally.ProblemEntries();
  ASSERT_EQ(problems.size(), 1u);
  const RunTally::Entry& entry = problems[0];
  EXPECT_EQ(entry.table, veldra + "/daten/kasse.dbf");
  EXPECT_EQ(entry.result, RunTally::Result::Skipped);
  EXPECT_TRUE(Contains(entry.reason, "im Zugriff")) << entry.reason;
  EXPECT_TRUE(Contains(Protocol(), "kasse.dbf: im Zugriff, nicht zurückgesichert")) << Protocol();
  EXPECT_FALSE(fs::exists(veldra + "/daten/alt/kasse.dbf.new"));
}

// Only a backup with a complete manifest is offered as it stands; one from before manifests is
// offered with a warning; an incomplete one is not offered, and its folder is counted.
TEST_F(RestoreTest, WhichBackupsAreOffered) {
  std::string failure;
  // The main folder's backup broke off; the client's has no manifest (an older backup).
  const std::string generation = testing_support::NewestBackup(veldra + "/daten/sich");
  ASSERT_TRUE(files::WriteBackupManifest(generation, {1, veldra + "/daten", {}}, false, &failure));
  fs::remove(testing_support::NewestBackup(veldra + "/daten/sich") + "/M02/vlup-sicherung.txt");

  WholeRun r(veldra);
  Restore(r);
  ASSERT_EQ(Questions(r).size(), 1u);
  EXPECT_TRUE(Contains(Questions(r)[0], "ACHTUNG: Diese Sicherung ist älter")) << Questions(r)[0];
  EXPECT_TRUE(Contains(Questions(r)[0], generation + " vom ")) << Questions(r)[0];
  EXPECT_TRUE(Contains(Questions(r)[0], "ist unvollständig")) << Questions(r)[0];
  const Installation now = ReadInstallation(veldra);
  EXPECT_EQ(now.at("daten"), after_update.at("daten"));
  EXPECT_EQ(Lines(TableSetDifferences(before_update.at("mandant2"), now.at("mandant2"))), "");
  EXPECT_EQ(r.run.Outcome(), RunOutcome::FinishedWithProblems);
  ASSERT_EQ(r.run.tally.ProblemEntries().size(), 1u);
  EXPECT_EQ(r.run.tally.ProblemEntries()[0].table, veldra + "/daten");

  // With no backup offered at all the run does not start.
  fs::remove_all(testing_support::NewestBackup(veldra + "/daten/sich") + "/M02");
  WholeRun none(veldra);
  Restore(none);
  EXPECT_TRUE(Questions(none).empty());
  EXPECT_EQ(none.run.Outcome(), RunOutcome::NotStarted);
  ASSERT_FALSE(none.dialogs.shown.empty());
  EXPECT_TRUE(Contains(none.dialogs.shown[0].text, "ES GIBT KEINE SICHERUNG"));
}

// The backup pass writes the manifest that the restore relies on: every file with its size and
// checksum, the main folder's and each client's.
TEST_F(RestoreTest, TheUpdatesBackupPassWritesACompleteManifestPerDataFolder) {
  const std::string generation =
      fs::relative(testing_support::NewestBackup(veldra + "/daten/sich"), veldra).string();
  ASSERT_NE(generation, "daten/sich") << "no backup generation";
  for (const auto& [backup, data] :
       {std::pair{generation, "daten"}, {generation + "/M02", "mandant2"}}) {
    SCOPED_TRACE(backup);
    const files::ManifestRead read = files::ReadBackupManifest(veldra + "/" + backup);
    ASSERT_EQ(read.state, files::ManifestState::Complete) << read.problem;
    EXPECT_EQ(read.manifest.data_folder, veldra + "/" + data);
    std::set<std::string> listed;
    for (const files::ManifestEntry& entry : read.manifest.files) {
      const std::string content =
          ReadFile(platform::ResolvePath(veldra + "/" + backup + "/" + entry.name));
      EXPECT_EQ(entry.sum.size, content.size()) << entry.name;
      EXPECT_EQ(entry.sum.crc,
                base::Crc32(reinterpret_cast<const uint8_t*>(content.data()), content.size()))
          << entry.name;
      // The backup holds the tables before the update.
      const std::string name = base::LowerAscii(entry.name);
      EXPECT_TRUE(content == before_update.at(data).at(name)) << entry.name;
      listed.insert(name);
    }
    for (const auto& [name, content] : restore_test::ReadTableFiles(veldra + "/" + backup)) {
      EXPECT_TRUE(listed.count(name)) << name << " fehlt im Verzeichnis";
    }
  }
}

// After an interrupted update the next run keeps the backup that run made, and with it the
// manifest that describes it; an incomplete backup leaves no complete manifest behind.
TEST_F(RestoreTest, AKeptBackupKeepsItsManifestAndAnIncompleteOneHasNone) {
  const std::string manifest =
      testing_support::NewestBackup(veldra + "/daten/sich") + "/vlup-sicherung.txt";
  const std::string kept = ReadFile(manifest);
  const int64_t written =
      files::ReadBackupManifest(testing_support::NewestBackup(veldra + "/daten/sich"))
          .manifest.written;
  WriteFile(veldra + "/daten/" + files::kRunMarkerName,
            "Beginn " + std::to_string(written) + "\nPhase Tabellen\n");
  ASSERT_NO_FATAL_FAILURE(restore_test::Update(veldra));
  EXPECT_EQ(ReadFile(manifest), kept);

  const std::vector<std::string> before = testing_support::Generations(veldra + "/daten/sich");
  testing_support::BlockBackupCopy(veldra + "/daten/sich", "artikel.dbf");
  WholeRun second(veldra);
  second.run.FormActivate();  // going on without a complete backup is answered No
  // The generation the second run wrote: the one with a manifest among the new folders.
  std::vector<files::ManifestState> states;
  for (const std::string& name : testing_support::Generations(veldra + "/daten/sich")) {
    if (std::find(before.begin(), before.end(), name) != before.end()) continue;
    const files::ManifestRead read = files::ReadBackupManifest(veldra + "/daten/sich/" + name);
    if (read.state != files::ManifestState::Missing) states.push_back(read.state);
  }
  EXPECT_EQ(states, std::vector<files::ManifestState>{files::ManifestState::Incomplete});
  EXPECT_EQ(ReadFile(manifest), kept);
}

// A restore that was broken off leaves some tables from the backup and others not. An update
// must not take that mix for the state to back up: it leaves the folder alone until the restore
// has run again.
TEST_F(RestoreTest, AnUpdateLeavesAFolderWithAnInterruptedRestoreAlone) {
  const std::string marker = veldra + "/daten/" + files::kRunMarkerName;
  WriteFile(marker, "Beginn 5\nPhase Ruecksicherung\n");
  const auto before = testing_support::Snapshot(veldra + "/daten", {"struprot.txt"});
  {
    WholeRun update(veldra);
    update.run.FormActivate();
    EXPECT_EQ(testing_support::Snapshot(veldra + "/daten", {"struprot.txt"}), before);
    EXPECT_EQ(ReadFile(marker), "Beginn 5\nPhase Ruecksicherung\n");
    ASSERT_FALSE(update.dialogs.shown.empty());
    EXPECT_EQ(update.dialogs.shown[0].text,
              "EINE RÜCKSICHERUNG VON " + veldra +
                  "/daten WURDE UNTERBROCHEN.\r\nSTARTEN SIE ZUERST DIE RÜCKSICHERUNG NOCH "
                  "EINMAL. DER ORDNER WIRD NICHT AKTUALISIERT.");
    EXPECT_EQ(update.run.Outcome(), RunOutcome::FinishedWithProblems);
  }  // the run's tables are closed, as when the program ends

  // The restore takes the folder over, finishes and clears the marker; then updates run again.
  WholeRun r(veldra);
  Restore(r);
  EXPECT_EQ(r.run.Outcome(), RunOutcome::Finished) << Problems(r.run);
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(Contains(Protocol(), "Eine frühere Rücksicherung von " + veldra +
                                       "/daten wurde unterbrochen; sie wird jetzt abgeschlossen"));
  ASSERT_NO_FATAL_FAILURE(restore_test::Update(veldra));
}

}  // namespace
