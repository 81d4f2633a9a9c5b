// Whole runs over the demo installation with the power cut at chosen flushes: the disk keeps
// only what was flushed (support/power_cut_file_system.h), the next run of the same kind starts
// on that disk, and afterwards
// - every table holds the records an uninterrupted run leaves, and every index agrees,
// - the next run ended as an uninterrupted one ends, and left no run journal behind,
// - the restore point is the state before the first run, byte for byte, in one generation (a
//   second update's too, whose backup links the files that the first one's already holds).
//
// Cut points: four flushes spread from the first to the last one of one table's replacement (the
// main folder's articles) and of the main folder's backup, and an even spread over the rest.
// VLUP_POWER_CUT_EVERY=n cuts before every n-th flush of the run instead (`./run power-cuts`).
//
// VLUP_IGNORE_FLUSH_SITE=<file:line> leaves the flushes of that place out of the disk and cuts
// right after each of them (`./run flush-sites` shows for every flush what fails without it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/backup_manifest.h"
#include "platform/file_system.h"
#include "run/collate.h"
#include "run/run_journal.h"
#include "support/backup_generation.h"
#include "support/index_probe.h"
#include "support/power_cut_file_system.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "update/installation_checks.h"
#include "update/restore_installation.h"

namespace {

namespace fs = std::filesystem;
using restore_test::WholeRun;
using testing_support::PowerCutFileSystem;
using testing_support::TableDump;

// A second update finds the first one's restore point: its own links the unchanged files to it.
enum class Kind { Update, SecondUpdate, Reorganisation, PriceLists, Restore };

struct RunCase {
  const char* name;
  Kind kind;
};

// Sets the window up for a run of `kind` (the restore says Yes to its question).
void Prepare(WholeRun& r, Kind kind) {
  switch (kind) {
    case Kind::Update:
    case Kind::SecondUpdate:
      break;
    case Kind::Reorganisation:
      r.form.cbAll = true;
      break;
    case Kind::PriceLists:
      r.form.lPreise = true;
      break;
    case Kind::Restore:
      r.form.restore = true;
      r.dialogs.ScriptAnswer(platform::kIdYes);
      break;
  }
}

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Every table of the installation outside backups and old copies, price lists included:
// path relative to the installation -> its live records.
std::map<std::string, TableDump> AllTables(const std::string& veldra) {
  std::map<std::string, TableDump> tables = update_checks::ReadTables(veldra);
  const std::string prices = veldra + "/daten/preise";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(prices, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.size() > 4 && name.substr(name.size() - 4) == ".dbf") {
      tables["daten/preise/" + name] = testing_support::ReadTable(prices, name);
    }
  }
  return tables;
}

// The differences between two sets of tables, one line each.
std::vector<std::string> Differences(const std::map<std::string, TableDump>& expected,
                                     const std::map<std::string, TableDump>& now) {
  std::vector<std::string> lines;
  for (const auto& [name, table] : expected) {
    const auto it = now.find(name);
    if (it == now.end()) {
      lines.push_back(name + ": fehlt");
    } else if (it->second.rows != table.rows) {
      lines.push_back(name + ": " + std::to_string(it->second.rows.size()) + " statt " +
                      std::to_string(table.rows.size()) + " Sätze oder andere Werte");
    }
  }
  for (const auto& [name, table] : now) {
    if (!expected.count(name)) lines.push_back(name + ": zusätzlich");
  }
  return lines;
}

// The backup that a restore takes its tables from: per folder of the newest generation, its
// table files.
std::map<std::string, restore_test::TableFiles> BackupFiles(const std::string& veldra) {
  const std::string generation = testing_support::NewestBackup(veldra + "/daten/sich");
  return {{"daten", restore_test::ReadTableFiles(generation)},
          {"M02", restore_test::ReadTableFiles(generation + "/M02")}};
}

// The manifests of the generation numbered `index` (from 0, oldest first): a backup whose
// manifest is not complete is not offered by a restore, so it is no restore point however whole
// its files are.
std::vector<std::string> IncompleteManifests(const std::string& veldra, size_t index) {
  std::vector<std::string> problems;
  const std::vector<std::string> generations = testing_support::Generations(veldra + "/daten/sich");
  if (generations.size() <= index) return {"keine Sicherung"};
  const std::string first = veldra + "/daten/sich/" + generations[index];
  for (const std::string& folder : {first, first + "/M02"}) {
    if (files::ReadBackupManifest(folder).state != files::ManifestState::Complete) {
      problems.push_back("Sicherung " + folder + " ohne vollständige Liste");
    }
  }
  return problems;
}

class PowerCutTest : public ::testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    fs::remove_all(dir / "probe");
#ifdef _WIN32
    if (GetParam().kind != Kind::Update) {
      GTEST_SKIP() << "unter Emulation nur das Update; alle Läufe: ./run power-cuts unter Linux";
    }
#endif
    ApplyCollation();
    // The installation as the run of this kind finds it: a price run or a restore needs one
    // that was updated before.
    restore_test::WriteInstallation(veldra);
    if (GetParam().kind != Kind::Update && GetParam().kind != Kind::Reorganisation) {
      ASSERT_NO_FATAL_FAILURE(restore_test::Update(veldra));
    }
    fs::rename(veldra, start);
  }

  // A copy of the start installation at `veldra`, where it was written: its files name their
  // folders with full paths.
  void Fresh() {
    fs::remove_all(veldra);
    fs::copy(start, veldra, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }

  // One run of this test's kind over `veldra`; answers the end text.
  std::string Run() {
    WholeRun r(veldra);
    Prepare(r, GetParam().kind);
    r.run.FormActivate();
    return r.view.end_text + (r.view.end_text.empty() ? restore_test::Shown(r) : "");
  }

  testing_support::TempDir dir;
  const std::string start = dir / "start";
  const std::string veldra = dir / "VELDRA";
};

// The flushes before which the power goes, from a run of `kind` without a cut.
std::vector<uint64_t> CutPoints(Kind kind, const PowerCutFileSystem& whole) {
  const uint64_t total = whole.flushes();
  std::set<uint64_t> points;
  if (const std::string every = EnvText("VLUP_POWER_CUT_EVERY"); !every.empty()) {
    const uint64_t step = std::max<uint64_t>(1, std::stoull(every));
    for (uint64_t n = 1; n <= total; n += step) points.insert(n);
    return {points.begin(), points.end()};
  }
  const std::string ignored = EnvText("VLUP_IGNORE_FLUSH_SITE");
  if (!ignored.empty()) {
    // After flushes left out (the first, the last and some between), near and further on:
    // what the flush should have kept may be needed only some steps later.
    std::vector<uint64_t> left_out;
    for (const auto& [number, site] : whole.flush_sites()) {
      if (site == ignored) left_out.push_back(number);
    }
    constexpr size_t kSampled = 6;
    std::set<uint64_t> sampled;
    for (size_t i = 0; i < kSampled && !left_out.empty(); ++i) {
      sampled.insert(left_out[i * (left_out.size() - 1) / (kSampled - 1)]);
    }
    for (const uint64_t n : sampled) {
      for (const uint64_t after : {1, 2, 4, 8, 16, 32}) {
        if (n + after <= total) points.insert(n + after);
      }
    }
    return {points.begin(), points.end()};
  }
#ifdef _WIN32
  // Under emulation a whole run takes half a minute: the Windows build cuts the update inside
  // one table's replacement and inside the client's backup, where the system's own rename and
  // flush calls are at work; the model and the full set of cuts are the same on both systems.
  for (const char* part : {"/daten/artikel.", "/M02"}) {
    const std::vector<uint64_t> touching = whole.FlushesTouching(part);
    if (!touching.empty()) points.insert(touching[touching.size() / 2] + 1);
  }
  return {points.begin(), points.end()};
#endif
  // Flushes spread from the first to the one after the last that touch one table's files and
  // one backup; the price run's backup and first lists; the restore's articles. Every flush is
  // cut with `./run power-cuts`; each flushing place has a test of its own besides.
  std::vector<std::string> parts;
  switch (kind) {
    case Kind::Update:
    case Kind::Reorganisation:
      parts = {"/daten/artikel.", "/M02"};
      break;
    case Kind::SecondUpdate: {
      // What differs from the first update is the backup, with its links: inside the client's
      // and right after it.
      const std::vector<uint64_t> touching = whole.FlushesTouching("/M02");
      if (!touching.empty()) {
        points.insert(touching[touching.size() / 2] + 1);
        points.insert(std::min(touching.back() + 1, total));
      }
      return {points.begin(), points.end()};
    }
    case Kind::PriceLists:
      parts = {"/preise/sich", "/preise/"};
      break;
    case Kind::Restore:
      parts = {"/daten/artikel.", "/mandant2/artikel."};
      break;
  }
  constexpr uint64_t kPerPart = 4;
  for (const std::string& part : parts) {
    const std::vector<uint64_t> touching = whole.FlushesTouching(part);
    if (touching.empty()) continue;
    const uint64_t first = touching.front();
    const uint64_t last = std::min(touching.back() + 1, total);
    for (uint64_t k = 0; k < kPerPart; ++k)
      points.insert(first + (last - first) * k / (kPerPart - 1));
  }
  constexpr uint64_t kSpread = 3;
  for (uint64_t k = 1; k <= kSpread; ++k) points.insert(std::max<uint64_t>(1, total * k / kSpread));
  return {points.begin(), points.end()};
}

TEST_P(PowerCutTest, EveryTableAndTheRestorePointSurviveACutAtAnyFlush) {
  // The run without a cut: what every run must come to, and where its flushes are.
  Fresh();
  const update_checks::StartFiles before = update_checks::ReadStartFiles(veldra);
  const Kind kind = GetParam().kind;
  const bool updates =
      kind == Kind::Update || kind == Kind::SecondUpdate || kind == Kind::Reorganisation;
  // The generations the installation had before this test's run.
  const size_t earlier = kind == Kind::SecondUpdate ? 1 : 0;
  // A price run or a restore finds the backup of an update, which it must leave as it is.
  const std::map<std::string, restore_test::TableFiles> backup_before =
      updates ? std::map<std::string, restore_test::TableFiles>{} : BackupFiles(veldra);
  std::string expected_end;
  PowerCutFileSystem whole(veldra, {});
  {
    platform::FileSystemScope scope(whole);
    expected_end = Run();
  }
  const std::map<std::string, TableDump> expected = AllTables(veldra);
  ASSERT_GT(whole.flushes(), 0u) << expected_end;
  if (const std::string out = EnvText("VLUP_FLUSH_SITES_OUT"); !out.empty()) {
    std::ofstream list(out, std::ios::app);
    for (const auto& [site, count] : whole.sites()) list << site << "\n";
  }

  const std::vector<uint64_t> points = CutPoints(GetParam().kind, whole);
  for (const uint64_t cut : points) {
    const bool torn = cut % 2 == 0;
    SCOPED_TRACE("Stromausfall vor Flush " + std::to_string(cut) + " von " +
                 std::to_string(whole.flushes()) + (torn ? " (angerissen)" : ""));
    Fresh();
    {
      PowerCutFileSystem::Options options;
      options.cut_before_flush = cut;
      options.torn = torn;
      options.ignore_site = EnvText("VLUP_IGNORE_FLUSH_SITE");
      PowerCutFileSystem disk(veldra, options);
      {
        platform::FileSystemScope scope(disk);
        Run();
      }
      disk.Materialize();
    }
    // A run cut after its journal went had ended: the next run is an update of its own, with a
    // generation of its own beside the first run's.
    const bool first_ended = !fs::exists(veldra + "/daten/" + kRunJournalName) &&
                             testing_support::Generations(veldra + "/daten/sich").size() > earlier;
    // The next run on a disk that needs no real flushes: a model without a cut.
    PowerCutFileSystem next(veldra, {});
    platform::FileSystemScope next_scope(next);
    const std::string end = Run();
    EXPECT_EQ(end, expected_end);
    EXPECT_EQ(Differences(expected, AllTables(veldra)), std::vector<std::string>{});
    EXPECT_EQ(update_checks::CheckIndexes(veldra), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(veldra + "/daten/" + kRunJournalName));
    if (updates) {
      EXPECT_EQ(IncompleteManifests(veldra, earlier), std::vector<std::string>{});
      const std::vector<std::string> generations =
          testing_support::Generations(veldra + "/daten/sich");
      ASSERT_EQ(generations.size(), earlier + (first_ended ? 2 : 1));
      EXPECT_EQ(update_checks::CheckGeneration(veldra + "/daten/sich/" + generations[earlier],
                                               before, before, true, true),
                std::vector<std::string>{});
    } else {
      const auto backup_now = BackupFiles(veldra);
      for (const auto& [folder, files] : backup_before) {
        EXPECT_EQ(restore_test::TableSetDifferences(files, backup_now.at(folder)),
                  std::vector<std::string>{})
            << "Sicherung " << folder;
      }
    }
    if (HasFailure()) break;  // one state that fails tells enough
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, PowerCutTest,
                         ::testing::Values(RunCase{"Update", Kind::Update},
                                           RunCase{"ZweitesUpdate", Kind::SecondUpdate},
                                           RunCase{"Reorganisation", Kind::Reorganisation},
                                           RunCase{"Preislisten", Kind::PriceLists},
                                           RunCase{"Ruecksicherung", Kind::Restore}),
                         [](const auto& run) { return std::string(run.param.name); });

}  // namespace
