// A whole run killed at chosen steps: the demo installation (with an article table of some
// thousands of records in an older structure) is updated by a child process that ends itself
// with SIGKILL at one step of the run; the shop then works on (one article more in the main and
// in the client folder, written straight into the data files as its own program does), and a
// second run finishes the job. Afterwards every record the shop holds is there with its values
// (read through our engine and, for the big table, through Debian's dbfread), nothing is
// duplicated, every index agrees with its data, the second run ends cleanly, and the backup is
// one generation holding every folder as it was when its backup was made: before the first run,
// or, for a folder whose backup the kill broke off, before the second.
//
// Steps are counted by the run's own hooks, so that the same step number hits the same place
// in every run over the same installation: one ProcessMessages per deployed file, per backup
// and old copy, per table and per record, and one on_record_migrated per record (after the
// record was written, so that the step after the last record of a table falls between its
// migration and its tags).
//
// The soak test (VLUP_SOAK_MINUTES, VLUP_SOAK_SEED; `./run soak`) runs the same loop with
// random steps for the given minutes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_tables.h"
#include "demo/installation.h"
#include "demo/release_folder.h"
#include "platform/fs.h"
#include "run/collate.h"
#include "run/updateform.h"
#include "support/backup_generation.h"
#include "support/child_process.h"
#include "support/index_probe.h"
#include "support/json_reader.h"
#include "support/recording_dialogs.h"
#include "support/recording_progress_view.h"
#include "support/shop_writes.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "update/fortschritt.h"
#include "update/installation_checks.h"
#include "update/restore_installation.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Column;
using testing_support::JsonValue;
using testing_support::TableDump;
using update_checks::CheckIndexes;
using update_checks::CheckRestorePoint;
using update_checks::ReadStartFiles;
using update_checks::ReadTables;
using update_checks::StartFiles;

constexpr int kArtikel = 3000;
// Every 97th article is marked deleted before the run: the update packs those away.
constexpr int kDeletedEvery = 97;

// ---------------------------------------------------------------------------------------------
// The installation

// The demo installation, its article table replaced by one of kArtikel records in the older
// structure, and the release folder (with a stand-in for the updater's own program file).
void WriteInstallation(const std::string& veldra) {
  demo::WriteInstallation(veldra);
  const std::string daten = veldra + "/daten";
  for (const char* ext : {".dbf", ".smt", ".lfn", ".nsx"}) fs::remove(daten + "/artikel" + ext);
  demo::WriteDemoTable(daten,
                       demo::OlderStructure(demo::CatalogTable("ARTIKEL", "artikel", kArtikel)));
  {
    xbase::Environment env;
    xbase::Table table(env);
    table.SetDatabaseName(daten);
    table.SetTableName("artikel.dbf");
    table.SetExclusive(true);
    table.Open();
    for (int n = kDeletedEvery; n <= kArtikel; n += kDeletedEvery) {
      table.Go(static_cast<uint32_t>(n));
      table.Delete();
    }
    table.Close();
  }
  const std::string stand_in = veldra + "/vlup-programm";
  std::ofstream(stand_in) << "vlup\n";
  demo::WriteReleaseFolder(veldra + "/StruUp", stand_in);
  fs::remove(stand_in);
}

// ---------------------------------------------------------------------------------------------
// One run, as the main window starts it

struct WholeRun {
  WholeRun(const std::string& veldra, platform::RecordingProgressView& view)
      : form(dialogs), run(form, view) {
    form.SetEdPath(veldra + "/daten");
    form.edSichPath = veldra + "/daten/sich";
    form.edFilialPfad1 = veldra + "/filiale1";
    form.edFilialPfad2 = veldra + "/filiale2";
    form.edOldFil1 = veldra + "/filiale1/alt";
    form.edOldFil2 = veldra + "/filiale2/alt";
    form.lOld = true;  // as the start button sets it
    run.cUpdatePath = veldra + "/StruUp/";
  }
  platform::RecordingDialogs dialogs;
  TUpdateform form;
  TFortschritt run;
};

// Counts the steps of a run and notes the window's file text at each change of it, and per
// phase (by its first step) the step of its last record migrated.
struct StepCounter {
  long steps = 0;
  std::vector<std::pair<long, std::string>> phases;  // first step with this text, text
  std::map<long, long> last_record;                  // first step of a phase -> its last record
  void Hook(TFortschritt& run, const platform::RecordingProgressView& view,
            const std::function<void()>& at_step) {
    auto step = [this, &view, at_step] {
      ++steps;
      const std::string& file = view.Text(platform::ProgressView::Field::edDatei);
      if (phases.empty() || phases.back().second != file) phases.emplace_back(steps, file);
      at_step();
    };
    run.on_process_messages = step;
    run.on_record_migrated = [this, step](uint32_t) {
      step();
      last_record[phases.back().first] = steps;
    };
  }
};

using testing_support::WriteAll;

// What a child reports through its pipe: the step count of a whole run and the phases (a
// counting child), or the phase at the kill.
using ChildReport = testing_support::ChildOutcome;

// Runs a whole update in a child process. kill_at 0: the run goes to its end and the child
// reports "steps\n", one "P\tstep\tfile text" line per phase and one "R\tstep\tfile text"
// line per table with records (the step of its last record, the phase's first step). Otherwise the
// child writes the window's file text at step kill_at and ends itself with SIGKILL there.
ChildReport RunChild(const std::string& veldra, long kill_at) {
  return testing_support::RunInChild([&](int report_fd) {
    platform::RecordingProgressView view;
    WholeRun child(veldra, view);
    StepCounter counter;
    counter.Hook(child.run, view, [&] {
      if (counter.steps == kill_at) {
        WriteAll(report_fd, view.Text(platform::ProgressView::Field::edDatei));
        raise(SIGKILL);
      }
    });
    try {
      child.run.FormActivate();
    } catch (...) {
    }
    if (kill_at == 0) {
      std::string report = std::to_string(counter.steps) + "\n";
      for (const auto& [step, text] : counter.phases) {
        report += "P\t" + std::to_string(step) + "\t" + text + "\n";
      }
      for (const auto& [phase, step] : counter.last_record) {
        report += "R\t" + std::to_string(step) + "\t" + std::to_string(phase) + "\n";
      }
      WriteAll(report_fd, report);
    }
    const bool clean = child.run.Finished() && view.end_text == "Programmupdate beendet.";
    if (!clean) {
      // The counting run must be clean; what it showed tells why it was not.
      std::cerr << "Lauf ohne Abbruch: Ende \"" << view.end_text << "\"\n";
      for (const auto& shown : child.dialogs.shown) {
        std::cerr << "  " << shown.caption << ": " << shown.text << "\n";
      }
      for (const RunTally::Entry& entry : child.run.tally.ProblemEntries()) {
        std::cerr << "  " << entry.table << ": " << RunTally::Describe(entry.result) << " "
                  << entry.reason << "\n";
      }
    }
    return clean ? 0 : 1;
  });
}

// The step plan of a whole run over a fresh installation.
struct Plan {
  long steps = 0;
  std::vector<std::pair<long, std::string>> phases;
  std::map<long, long> last_record;  // first step of a phase -> step of its last record
  // The phase (window file text) that step `step` falls in.
  std::string PhaseAt(long step) const {
    std::string text;
    for (const auto& [first, name] : phases) {
      if (first > step) break;
      text = name;
    }
    return text;
  }
  // The first step of the first phase with this text after step `after`; -1 when none.
  long Start(const std::string& text, long after = 0) const {
    for (const auto& [first, name] : phases) {
      if (first > after && name == text) return first;
    }
    return -1;
  }
  // The first step after `start` that begins another phase.
  long End(long start) const {
    for (const auto& [first, name] : phases) {
      if (first > start) return first;
    }
    return steps + 1;
  }
};

std::string PhaseList(const Plan& plan) {
  std::string text = "phases of " + std::to_string(plan.steps) + " steps:\n";
  for (const auto& [first, name] : plan.phases) text += std::to_string(first) + " " + name + "\n";
  return text;
}

std::optional<Plan> CountSteps(const std::string& veldra) {
  const ChildReport report = RunChild(veldra, 0);
  EXPECT_TRUE(report.exited_cleanly) << "the counting run did not end cleanly";
  if (!report.exited_cleanly) return std::nullopt;
  Plan plan;
  size_t pos = report.text.find('\n');
  plan.steps = std::stol(report.text.substr(0, pos));
  while (pos + 1 < report.text.size()) {
    const size_t end = report.text.find('\n', pos + 1);
    const std::string line = report.text.substr(pos + 1, end - pos - 1);
    const size_t tab = line.find('\t', 2);
    const long step = std::stol(line.substr(2, tab - 2));
    if (line[0] == 'P') {
      plan.phases.emplace_back(step, line.substr(tab + 1));
    } else {
      plan.last_record[std::stol(line.substr(tab + 1))] = step;
    }
    pos = end;
  }
  return plan;
}

// ---------------------------------------------------------------------------------------------
// The checks after the second run

// A value read by dbfread as one comparable text.
std::string JsonText(const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::Bool:
      return v.AsBool() ? "true" : "false";
    case JsonValue::Kind::Number:
      return "n:" + v.AsString();
    case JsonValue::Kind::String:
      return "s:" + v.AsString();
    default:
      return "?";
  }
}

struct DbfreadTable {
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;  // live records only
};

// The table read by Debian's dbfread; nullopt when python3-dbfread is not installed.
std::optional<DbfreadTable> ReadWithDbfread(const std::string& path) {
  const std::string line = std::string("/usr/bin/python3 ") + VLUP_SOURCE_DIR +
                           "/tests/xbase/dbf_interop.py read '" + path + "' 2>/dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) return std::nullopt;
  EXPECT_EQ(WEXITSTATUS(status), 0) << line;
  const JsonValue doc = JsonValue::Parse(out);
  DbfreadTable table;
  for (const JsonValue& f : doc["fields"].AsArray()) {
    table.columns.push_back({f["name"].AsString(), f["type"].AsString()[0],
                             static_cast<int>(f["length"].AsInt()),
                             static_cast<int>(f["decimals"].AsInt())});
  }
  for (const JsonValue& r : doc["records"].AsArray()) {
    std::vector<std::string> row;
    for (const Column& c : table.columns) row.push_back(JsonText(r["values"][c.name]));
    table.rows.push_back(std::move(row));
  }
  return table;
}

int FindColumn(const std::vector<Column>& columns, const Column& wanted) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == wanted.name && columns[i].type == wanted.type &&
        columns[i].width == wanted.width) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The values of each field that kept its name, type and width, as sorted lists; the count of
// such fields is returned in `kept`.
using FieldValues = std::map<std::string, std::vector<std::string>>;
std::pair<FieldValues, FieldValues> KeptFieldValues(
    const std::vector<Column>& before_columns,
    const std::vector<std::vector<std::string>>& before_rows,
    const std::vector<Column>& after_columns,
    const std::vector<std::vector<std::string>>& after_rows) {
  FieldValues before, after;
  for (size_t i = 0; i < before_columns.size(); ++i) {
    const int j = FindColumn(after_columns, before_columns[i]);
    if (j < 0) continue;
    auto& b = before[before_columns[i].name];
    auto& a = after[before_columns[i].name];
    for (const auto& row : before_rows) b.push_back(row[i]);
    for (const auto& row : after_rows) a.push_back(row[static_cast<size_t>(j)]);
    std::sort(b.begin(), b.end());
    std::sort(a.begin(), a.end());
  }
  return {before, after};
}

// Compares every table of `before` with the installation now; answers the problems found.
std::vector<std::string> CompareTables(const std::map<std::string, TableDump>& before,
                                       const std::string& veldra) {
  std::vector<std::string> problems;
  for (const auto& [file, old] : before) {
    // The reference tables come from the release at the end of each folder, whatever they held.
    const std::string file_name = fs::path(file).filename().string();
    if (file_name == "bmp.dbf" || file_name == "hilfe.dbf") continue;
    const std::string path = veldra + "/" + file;
    if (!fs::exists(path)) {
      problems.push_back(file + ": fehlt");
      continue;
    }
    const fs::path p(path);
    const TableDump now = testing_support::ReadTable(p.parent_path(), p.filename());
    if (now.rows.size() != old.rows.size()) {
      problems.push_back(file + ": " + std::to_string(now.rows.size()) + " Sätze statt " +
                         std::to_string(old.rows.size()));
      continue;
    }
    const auto [b, a] = KeptFieldValues(old.columns, old.rows, now.columns, now.rows);
    if (b.empty() && !old.columns.empty()) problems.push_back(file + ": kein Feld blieb gleich");
    for (const auto& [name, values] : b) {
      if (a.at(name) != values) problems.push_back(file + ": Werte von " + name + " anders");
    }
  }
  return problems;
}

// ---------------------------------------------------------------------------------------------
// One kill point

// Kills a run over a fresh installation at `step`, finishes the job with a second run and
// checks the result. Answers the window's file text at the kill (the phase it hit), and the
// problems found (empty when everything holds).
struct PointResult {
  std::string phase;
  std::vector<std::string> problems;
};

// The step from which on the backup of the main data folder, and of the client folder, is
// complete: the first step of the folder's table pass.
struct BackupsDone {
  long main = 0;
  long client = 0;
};

PointResult KillAndFinish(long step, const BackupsDone& backups) {
  PointResult result;
  testing_support::TempDir dir;
  const std::string veldra = dir / "VELDRA";
  WriteInstallation(veldra);
  const StartFiles start = ReadStartFiles(veldra);

  const ChildReport killed = RunChild(veldra, step);
  result.phase = killed.text;
  if (!killed.killed) {
    result.problems.push_back("der erste Lauf wurde nicht abgebrochen");
    return result;
  }
  // Each table is its old or its new version once it is opened (a replacement the kill broke
  // off is finished or dropped then). The shop works on: one article more in the main and in
  // the client folder, written straight into the data files.
  ReadTables(veldra);
  std::vector<std::string> shops_keys;  // the tag problems that the shop's raw writes explain
  for (const char* folder : {"daten", "mandant2"}) {
    const uint32_t recno = testing_support::AppendLikeTheShop(
        platform::ResolvePath(veldra + "/" + folder + "/artikel.dbf"));
    shops_keys.push_back(std::string(folder) + "/artikel.dbf: Tag ");
    shops_keys.push_back(": Satz " + std::to_string(recno) + " fehlt");
  }
  const StartFiles after_shop = ReadStartFiles(veldra);
  // What the shop holds now: every record of it must be there after the second run.
  const std::map<std::string, TableDump> tables_before = ReadTables(veldra);
  const std::optional<DbfreadTable> artikel_before =
      ReadWithDbfread(platform::ResolvePath(veldra + "/daten/artikel.dbf"));

  platform::RecordingProgressView view;
  {
    WholeRun second(veldra, view);
    try {
      second.run.FormActivate();
    } catch (const std::exception& e) {
      result.problems.push_back(std::string("zweiter Lauf: ") + e.what());
    }
    if (!second.run.Finished()) result.problems.push_back("zweiter Lauf nicht beendet");
    for (const auto& shown : second.dialogs.shown) {
      // The notice of the interrupted run is expected; any other message is not.
      if (shown.text.find("WURDE UNTERBROCHEN") == std::string::npos) {
        result.problems.push_back("Meldung im zweiten Lauf: " + shown.caption + ": " + shown.text);
      }
    }
  }
  if (view.end_text != "Programmupdate beendet." || view.with_problems) {
    result.problems.push_back("Ende des zweiten Laufs: " + view.end_text);
  }

  for (const std::string& p : CompareTables(tables_before, veldra)) result.problems.push_back(p);
  for (const std::string& p : CheckIndexes(veldra)) {
    // The shop's record lacks its keys only in a table that the second run did not rebuild
    // (the shop's program would have added them); every other difference counts.
    bool shops = false;
    for (size_t i = 0; i + 1 < shops_keys.size(); i += 2) {
      shops = shops ||
              (p.rfind(shops_keys[i], 0) == 0 && p.find(shops_keys[i + 1]) != std::string::npos);
    }
    if (!shops) result.problems.push_back(p);
  }
  for (const std::string& p :
       CheckRestorePoint(veldra, start, after_shop, step >= backups.main, step >= backups.client)) {
    result.problems.push_back(p);
  }

  if (artikel_before) {
    const std::optional<DbfreadTable> after =
        ReadWithDbfread(platform::ResolvePath(veldra + "/daten/artikel.dbf"));
    if (!after) {
      result.problems.push_back("daten/artikel.dbf: dbfread liest die Tabelle nicht");
    } else if (after->rows.size() != artikel_before->rows.size()) {
      result.problems.push_back(
          "daten/artikel.dbf (dbfread): " + std::to_string(after->rows.size()) + " Sätze statt " +
          std::to_string(artikel_before->rows.size()));
    } else {
      const auto [b, a] = KeptFieldValues(artikel_before->columns, artikel_before->rows,
                                          after->columns, after->rows);
      if (b.empty()) result.problems.push_back("daten/artikel.dbf (dbfread): kein Feld gleich");
      for (const auto& [name, values] : b) {
        if (a.at(name) != values) {
          result.problems.push_back("daten/artikel.dbf (dbfread): Werte von " + name + " anders");
        }
      }
    }
  }
  return result;
}

class KillRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every run flushes each table it replaces; on a disk shared with other work those flushes,
    // not the run, would take most of the time. A kill of the process leaves the page cache
    // as it is, so a memory-backed folder shows the same states.
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) {
      setenv("TMPDIR", "/dev/shm", 1);
    }
    testing_support::TempDir probe;
    if (!testing_support::IndexTagsSupported(probe / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    ApplyCollation();  // the index check compares keys in the run's character order
  }

  // A fresh installation: its tables before any run, and the step plan of a whole run.
  void Prepare() {
    testing_support::TempDir dir;
    const std::string veldra = dir / "VELDRA";
    WriteInstallation(veldra);
    ASSERT_EQ(ReadTables(veldra).at("daten/artikel.dbf").rows.size(),
              static_cast<size_t>(kArtikel - kArtikel / kDeletedEvery));
    artikel_before_ = ReadWithDbfread(veldra + "/daten/artikel.dbf");
    std::optional<Plan> plan = CountSteps(veldra);
    ASSERT_TRUE(plan);
    plan_ = *plan;
    const long backup = plan_.Start("Sicherung läuft...");
    const long client_backup = plan_.Start("Sicherung läuft...", backup);
    backups_.main = plan_.Start("artikel", backup);
    backups_.client = plan_.Start("artikel", client_backup);
    ASSERT_GT(backups_.main, backup) << PhaseList(plan_);
    ASSERT_GT(backups_.client, client_backup) << PhaseList(plan_);
  }

  void TearDown() override {
    if (old_tmpdir_) {
      setenv("TMPDIR", old_tmpdir_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  std::optional<std::string> old_tmpdir_;
  std::optional<DbfreadTable> artikel_before_;  // nullopt without python3-dbfread
  Plan plan_;
  BackupsDone backups_;
};

TEST_F(KillRunTest, EveryRecordAndEveryIndexSurvivesAKillAtAnyPhase) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  if (!artikel_before_) {
    std::cout << "[ SKIPPED  ] dbfread fehlt für /usr/bin/python3: die große Tabelle wird nur "
                 "durch die eigene Tabellenkomponente verglichen\n";
  }
  // The phases of the run as the window shows them: the deployment shows no file (""), the
  // backup pass "Sicherung läuft...", each table its name.
  const long backup = plan_.Start("Sicherung läuft...");
  const long artikel = plan_.Start("artikel", backup);
  ASSERT_GT(backup, 10) << "the deployment takes steps of its own";
  ASSERT_GT(artikel, backup) << PhaseList(plan_);
  const long artikel_end = plan_.End(artikel);
  // Per article: the old copies (four files), then two steps per record.
  const long live = kArtikel - kArtikel / kDeletedEvery;
  ASSERT_GE(artikel_end - artikel, 2 * live);
  ASSERT_TRUE(plan_.last_record.count(artikel));
  // After the last record's hook the tags are built; their progress takes steps of its own
  // before the next table's.
  const long last_record = plan_.last_record.at(artikel);
  ASSERT_LT(last_record, artikel_end - 1);
  const long steps = plan_.steps;

  // The small customer-order table after the big one, and the client folder's backup pass
  // and its articles.
  const long aufkund = plan_.Start("aufkund", artikel);
  const long client_backup = plan_.Start("Sicherung läuft...", backup);
  const long client_artikel = plan_.Start("artikel", client_backup);
  ASSERT_GT(aufkund, artikel_end - 1) << PhaseList(plan_);
  ASSERT_GT(client_backup, aufkund) << PhaseList(plan_);
  ASSERT_GT(client_artikel, client_backup) << PhaseList(plan_);

  struct Point {
    const char* what;
    long step;
    std::string phase;  // the window's file text expected at the kill
  };
  const std::vector<Point> points = {
      {"deployment, half way", backup / 2, ""},
      {"backup pass of the main data folder, half way", backup + (plan_.End(backup) - backup) / 2,
       "Sicherung läuft..."},
      {"article migration, half way", artikel + (artikel_end - artikel) / 2, "artikel"},
      {"after the last article, before its tags", last_record, "artikel"},
      {"article tags, half way", last_record + (artikel_end - last_record) / 2, "artikel"},
      {"customer orders (120 records), half way", aufkund + (plan_.End(aufkund) - aufkund) / 2,
       "aufkund"},
      {"backup pass of the client folder", client_backup + 1, "Sicherung läuft..."},
      {"client's articles (40 records), half way",
       client_artikel + (plan_.End(client_artikel) - client_artikel) / 2, "artikel"},
      {"99 % of the run", steps * 99 / 100, plan_.PhaseAt(steps * 99 / 100)},
  };
  std::cout << "Schritte eines ganzen Laufs: " << steps << " (Sicherung ab " << backup
            << ", artikel " << artikel << "–" << last_record << ", Mandant ab " << client_backup
            << ")\n";
  for (const Point& point : points) {
    SCOPED_TRACE(std::string(point.what) + ", step " + std::to_string(point.step));
    const PointResult result = KillAndFinish(point.step, backups_);
    std::cout << "Abbruch bei Schritt " << point.step << " (" << point.what << "): Anzeige \""
              << result.phase << "\"\n";
    EXPECT_EQ(result.phase, point.phase);
    for (const std::string& p : result.problems) ADD_FAILURE() << p;
  }
}

// The soak: the same loop with random steps for VLUP_SOAK_MINUTES minutes (`./run soak`).
TEST_F(KillRunTest, Soak) {
  const char* minutes_text = std::getenv("VLUP_SOAK_MINUTES");
  if (minutes_text == nullptr || *minutes_text == '\0') {
    GTEST_SKIP() << "nur mit VLUP_SOAK_MINUTES (./run soak)";
  }
  const double minutes = std::atof(minutes_text);
  const char* seed_text = std::getenv("VLUP_SOAK_SEED");
  const uint64_t seed = seed_text != nullptr && *seed_text != '\0'
                            ? std::strtoull(seed_text, nullptr, 10)
                            : std::random_device{}();
  std::cout << "Soak: " << minutes << " Minuten, Startwert " << seed << std::endl;
  ASSERT_NO_FATAL_FAILURE(Prepare());
  std::mt19937_64 random(seed);
  // Most steps are records of the big table; every other point picks a phase first, so that
  // the deployment, the backup passes and the small tables get their share.
  auto pick = [this, &random] {
    if (random() % 2 == 0) return std::uniform_int_distribution<long>(1, plan_.steps)(random);
    const size_t phase = std::uniform_int_distribution<size_t>(0, plan_.phases.size() - 1)(random);
    const long first = plan_.phases[phase].first;
    return std::uniform_int_distribution<long>(first, plan_.End(first) - 1)(random);
  };
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double, std::ratio<60>>(minutes));
  int survived = 0;
  while (std::chrono::steady_clock::now() < end) {
    const long step = pick();
    const PointResult result = KillAndFinish(step, backups_);
    if (!result.problems.empty()) {
      std::cout << "Fehler bei Schritt " << step << " von " << plan_.steps << " (Anzeige \""
                << result.phase << "\"), Startwert " << seed << ", nach " << survived
                << " überstandenen Abbruchpunkten\n";
      for (const std::string& p : result.problems) ADD_FAILURE() << p;
      return;
    }
    ++survived;
    std::cout << "Schritt " << step << " (\"" << result.phase << "\") überstanden" << std::endl;
  }
  std::cout << survived << " Abbruchpunkte überstanden (Startwert " << seed << ")" << std::endl;
  EXPECT_GT(survived, 0);
}

}  // namespace
