// A run that is killed while it rebuilds a table loses no record, and the next run finishes
// the update. The run goes on in a child process that ends itself with SIGKILL at a chosen
// point; the test then looks at the table and runs the update again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "support/engine_run.h"
#include "support/index_probe.h"
#include "support/recording_dialogs.h"
#include "support/recording_progress_view.h"
#include "support/xbase_tables.h"
#include "update/fortschritt.h"

namespace {

using testing_support::CatalogColumns;
using testing_support::Column;
using testing_support::EngineRun;
using testing_support::ReadTable;
using testing_support::Row;
using testing_support::TableDump;

namespace fs = std::filesystem;

constexpr int kRecords = 3000;

// artikel as an older release left it: the last four fields missing, ART_MOD narrower, and
// ART_LIN at the end instead of third.
std::vector<Column> OldArtikel() {
  std::vector<Column> columns = CatalogColumns("ARTIKEL");
  columns.resize(columns.size() - 4);
  for (Column& c : columns) {
    if (c.name == "ART_MOD") c.width = 10;
  }
  const auto lin = std::find_if(columns.begin(), columns.end(),
                                [](const Column& c) { return c.name == "ART_LIN"; });
  const Column moved = *lin;
  columns.erase(lin);
  columns.push_back(moved);
  return columns;
}

void WriteOldArtikel(const std::string& folder) {
  const std::vector<Column> columns = OldArtikel();
  auto at = [&](const std::string& name) {
    return std::find_if(columns.begin(), columns.end(),
                        [&](const Column& c) { return c.name == name; }) -
           columns.begin();
  };
  std::vector<Row> rows;
  for (int i = 1; i <= kRecords; ++i) {
    Row row(columns.size(), xbase::Null{});
    row[at("ART_NR")] = static_cast<double>(i);
    row[at("ART_MOD")] = "M" + std::to_string(i);
    row[at("ART_LIN")] = "L" + std::to_string(i);
    rows.push_back(std::move(row));
  }
  testing_support::WriteTable(folder, "artikel", {columns, rows, {}, {}});
}

// Ends the process at its first chance to repaint: while the old copies are made.
class KillingView : public platform::RecordingProgressView {
 public:
  bool armed = false;
  void ProcessMessages() override {
    if (armed) raise(SIGKILL);
  }
};

// Runs ErstelleDatei("artikel") in a child process that `arm` prepares to kill itself.
void RunAndKill(const std::string& data,
                const std::function<void(TFortschritt&, KillingView&)>& arm) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    platform::RecordingDialogs dialogs;
    KillingView view;
    TUpdateform form(dialogs);
    form.SetEdPath(data);
    form.lOld = true;
    TFortschritt run(form, view);
    run.cPath = data;
    run.cOldPath = data + "/alt";
    arm(run, view);
    try {
      run.ErstelleDatei(data, "artikel", true);
    } catch (...) {
    }
    _exit(0);  // not killed: the test below fails on the exit status
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

void ExpectEveryRecord(const TableDump& dump) {
  ASSERT_EQ(dump.rows.size(), static_cast<size_t>(kRecords));
  std::set<std::string> numbers, models, lines;
  for (const std::string& v : dump.ColumnValues("ART_NR"))
    numbers.insert(v.substr(v.find_first_not_of(' ')));
  for (const std::string& v : dump.ColumnValues("ART_MOD")) models.insert(v);
  for (const std::string& v : dump.ColumnValues("ART_LIN")) lines.insert(v);
  for (int i = 1; i <= kRecords; ++i) {
    ASSERT_TRUE(numbers.count(std::to_string(i))) << i;
    ASSERT_TRUE(models.count("M" + std::to_string(i))) << i;
    ASSERT_TRUE(lines.count("L" + std::to_string(i))) << i;
  }
}

TEST(InterruptedRebuild, NoRecordIsLostAndTheNextRunFinishes) {
  EngineRun probe;
  if (!testing_support::IndexTagsSupported(probe.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  struct Point {
    const char* name;
    std::function<void(TFortschritt&, KillingView&)> arm;
  };
  auto after_records = [](uint32_t n) {
    return [n](TFortschritt& run, KillingView&) {
      run.on_record_migrated = [n](uint32_t moved) {
        if (moved == n) raise(SIGKILL);
      };
    };
  };
  const std::vector<Point> points = {
      {"while the old copies are made", [](TFortschritt&, KillingView& v) { v.armed = true; }},
      {"after the first record", after_records(1)},
      {"half way", after_records(kRecords / 2)},
      {"after the last record, before the tags", after_records(kRecords)},
  };

  for (const Point& point : points) {
    SCOPED_TRACE(point.name);
    EngineRun t;
    WriteOldArtikel(t.data());

    RunAndKill(t.data(), point.arm);

    // Whatever the point: the old table or the complete new one, with every record.
    const TableDump after_kill = ReadTable(t.data(), "artikel.dbf");
    EXPECT_TRUE(after_kill.columns == OldArtikel() ||
                after_kill.columns == CatalogColumns("ARTIKEL"));
    ExpectEveryRecord(after_kill);

    // The next run, as the driver starts a table: old copies cleared, then the catalog.
    for (const char* ext : {".dbf", ".smt", ".lfn", ".nsx"}) {
      t.run.DateiAltLoeschen(t.data() + "/alt/artikel" + ext);
    }
    t.run.ErstelleDatei(t.data(), "artikel", true);
    t.run.TempTable.Close();
    EXPECT_TRUE(t.Shown().empty());

    const TableDump done = ReadTable(t.data(), "artikel.dbf");
    EXPECT_EQ(done.columns, CatalogColumns("ARTIKEL"));
    EXPECT_EQ(done.tags.size(), 10u);
    ExpectEveryRecord(done);
    EXPECT_FALSE(t.run.ErstelleDatei(t.data(), "artikel", true));
    t.run.TempTable.Close();
  }
}

}  // namespace
