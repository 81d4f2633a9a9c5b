// Migration of a large artikel table from an older structure (four fields missing, ART_MOD
// narrower, ART_LIN moved to the end) into the catalog's structure, with its ten tags,
// measured beside a plain copy of the same data file in the same run. Each size runs in its
// own process so that its peak memory (ru_maxrss) is its own.
//
//   migration_bench [RECORDS ...]            default: 1000000 250000
//   migration_bench --phasen [RECORDS]       the time per phase of one migration, default
//                                            200000 records (see MeasurePhases)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "old_artikel.h"
#include "platform/dialogs.h"
#include "platform/fs.h"
#include "platform/progress_view.h"
#include "quiet_dialogs.h"
#include "run/updateform.h"
#include "structure/append_batch.h"
#include "structure/copy_plan.h"
#include "structure/record_copy.h"
#include "update/fortschritt.h"
#include "xbase/salvage_read.h"
#include "xbase/table_open.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class QuietView : public platform::ProgressView {
 public:
  void TextChanged(Field, const std::string&) override {}
  void BarChanged(Bar, int, int, int) override {}
  void ProcessMessages() override {}
  void RunFinished(const std::string&, bool) override {}
};

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Processor time (user and system) of this process so far; steadier than the wall clock on a
// busy machine.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(usage.ru_utime) + s(usage.ru_stime);
}

// One measurement in the calling process: copy, then migration with tags.
int Measure(const std::string& folder) {
  const std::string data = folder + "/daten";
  const std::string dbf = data + "/artikel.dbf";
  const double megabytes = static_cast<double>(fs::file_size(dbf)) / 1e6;

  Clock::time_point start = Clock::now();
  double cpu_start = CpuSeconds();
  if (!platform::CopyFile(dbf, folder + "/kopie.dbf", false)) return 1;
  const double copy = Seconds(start);
  const double copy_cpu = CpuSeconds() - cpu_start;

  QuietDialogs dialogs;
  QuietView view;
  TUpdateform form(dialogs);
  form.SetEdPath(data);
  form.lOld = true;
  TFortschritt run(form, view);
  run.cPath = data;
  run.cOldPath = data + "/alt";
  fs::create_directories(run.cOldPath);

  start = Clock::now();
  cpu_start = CpuSeconds();
  bool tags = true;
  try {
    run.ErstelleDatei(data, "artikel", true);
    run.TempTable.Close();
  } catch (const std::exception& e) {
    // Without index tags in the engine the migration alone is measured.
    tags = false;
    std::fprintf(stderr, "(ohne Sortierbegriffe: %s)\n", e.what());
    run.TempTable.Close();
  }
  const double migration = Seconds(start);
  const double migration_cpu = CpuSeconds() - cpu_start;
  std::printf("  Datei %.0f MB, Umbau %s\n", megabytes,
              tags ? "mit 10 Sortierbegriffen" : "ohne Sortierbegriffe");
  std::printf("  Uhrzeit:      Kopie %.2f s, Umbau %.2f s, Verhältnis %.1f (Ziel <= 6)\n", copy,
              migration, migration / copy);
  std::printf("  Rechenzeit:   Kopie %.2f s, Umbau %.2f s\n", copy_cpu, migration_cpu);
  return 0;
}

// A moment by the wall clock and by the processor time used so far.
struct Mark {
  Clock::time_point wall{};
  double cpu = 0;
  static Mark Now() { return Mark{Clock::now(), CpuSeconds()}; }
  bool set() const { return wall != Clock::time_point{}; }
};

// "wall s (CPU s)" from one moment to another.
std::string Between(const Mark& from, const Mark& to) {
  char text[64];
  std::snprintf(text, sizeof text, "%6.3f s (Rechenzeit %6.3f s)",
                std::chrono::duration<double>(to.wall - from.wall).count(), to.cpu - from.cpu);
  return text;
}

// The moments at which the run's steps begin and end, from what it shows: the old copy begins
// with its step, the record walk with the record count shown, the tags with their first step,
// and they end with the step cleared after the last of them.
class PhaseView : public QuietView {
 public:
  void StepChanged(const std::string& text) override {
    const Mark now = Mark::Now();
    if (text.rfind("Kopie nach alt", 0) == 0 && !copy_start.set()) copy_start = now;
    if (text.rfind("Sortierbegriffe", 0) == 0 && !tags_start.set()) tags_start = now;
    if (text.empty() && tags_start.set()) tags_end = now;
  }
  void TextChanged(Field field, const std::string& text) override {
    if (field == Field::edCount && !text.empty() && !records_start.set()) {
      records_start = Mark::Now();
    }
  }
  Mark copy_start, records_start, tags_start, tags_end;
};

class NoMemos : public structure::MemoSource {
 public:
  xbase::Value Memo(size_t) override { return xbase::Null{}; }
};

// The time per phase of one migration with its tags, from the moments the real run shows
// (old copy, records, tags, the close with its flushes and the replacement), and the record
// phase taken apart on the old copy it left behind: the salvage read alone, the read with the
// compiled copy into memory, and the blocks appended to a new table of the same structure.
int MeasurePhases(const std::string& folder) {
  const std::string data = folder + "/daten";
  const std::string dbf = data + "/artikel.dbf";
  Mark start = Mark::Now();
  if (!platform::CopyFile(dbf, folder + "/kopie.dbf", false)) return 1;
  const Mark copied = Mark::Now();

  QuietDialogs dialogs;
  PhaseView view;
  TUpdateform form(dialogs);
  form.SetEdPath(data);
  form.lOld = true;
  TFortschritt run(form, view);
  run.cPath = data;
  run.cOldPath = data + "/alt";
  fs::create_directories(run.cOldPath);
  uint32_t records = 0;
  run.on_record_migrated = [&](uint32_t n) { records = n; };
  const Mark run_start = Mark::Now();
  run.ErstelleDatei(data, "artikel", true);
  run.TempTable.Close();
  const Mark closed = Mark::Now();

  std::printf("  Kopie der alten Datei (Vergleich): %s\n", Between(start, copied).c_str());
  std::printf("  Lauf gesamt %s, %u Datensätze:\n", Between(run_start, closed).c_str(), records);
  std::printf("    Vergleich                     %s\n",
              Between(run_start, view.copy_start).c_str());
  std::printf("    Kopie nach alt, neue Tabelle  %s\n",
              Between(view.copy_start, view.records_start).c_str());
  std::printf("    Datensätze                    %s\n",
              Between(view.records_start, view.tags_start).c_str());
  std::printf("    10 Sortierbegriffe            %s\n",
              Between(view.tags_start, view.tags_end).c_str());
  std::printf("    Abschluss (Flushes, Ersetzen) %s\n", Between(view.tags_end, closed).c_str());

  // The record phase taken apart, on the old copy in alt/.
  xbase::Environment env;
  xbase::Table table(env);
  xbase::PointTable(table, data, "artikel.dbf");
  table.SetExclusive(false);
  table.Open();
  const std::vector<xbase::FieldDef> fields = table.Layout().fields();
  table.Close();

  uint64_t sum = 0;
  start = Mark::Now();
  {
    xbase::SalvageSource source(run.cOldPath, "artikel.dbf");
    while (source.Next()) sum += source.Record()[1];
  }
  const Mark read = Mark::Now();

  const std::string scratch = folder + "/neu";
  fs::create_directories(scratch);
  table.CreateNew(scratch + "/artikel", xbase::kDriverNsx, static_cast<int>(fields.size()));
  for (const xbase::FieldDef& f : fields) {
    table.CreateField(f.name, std::string(1, xbase::FieldTypeLetter(f.type)), f.width, f.decimals);
  }
  table.CreateExec();
  table.SetDatabaseName(scratch);
  table.SetTableName("artikel.dbf");
  table.SetExclusive(true);
  table.Open();
  NoMemos memos;
  structure::LostValues lost;
  Mark marks[2];
  for (bool append : {false, true}) {
    xbase::SalvageSource source(run.cOldPath, "artikel.dbf");
    const std::vector<structure::FieldPair> pairs =
        structure::MatchFields(source.layout().fields(), fields, false);
    structure::CopyPlan plan(source.layout().fields(), fields, pairs);
    std::vector<uint8_t> out(plan.target_length());
    structure::AppendBatch batch(table);
    while (source.Next()) {
      if (source.Deleted()) continue;
      uint8_t* slot = append ? batch.Slot() : out.data();
      plan.Copy(source.Record(), source.RecNo(), memos, table, slot, lost);
      sum += slot[1];
      if (append) batch.Keep();
    }
    if (append) batch.Flush();
    marks[append ? 1 : 0] = Mark::Now();
  }
  table.Close();
  const Mark flushed = Mark::Now();
  std::printf("  Datensätze auseinander genommen (auf der Kopie in alt/):\n");
  std::printf("    lesen (Salvage-Lesen)         %s\n", Between(start, read).c_str());
  std::printf("    lesen + umwandeln             %s\n", Between(read, marks[0]).c_str());
  std::printf("    lesen + umwandeln + anfügen   %s\n", Between(marks[0], marks[1]).c_str());
  std::printf("    Schließen der neuen Datei     %s\n", Between(marks[1], flushed).c_str());
  std::printf("  (Prüfsumme %llu)\n", static_cast<unsigned long long>(sum % 10));
  return 0;
}

// Runs `work` in a child process; answers its exit status and peak resident memory in KiB.
template <typename Work>
int InChild(Work work, long* max_rss_kib) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    int status = 1;
    try {
      status = work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Fehler: %s\n", e.what());
    }
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (max_rss_kib != nullptr) *max_rss_kib = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes;
  const bool phases = argc > 1 && std::string(argv[1]) == "--phasen";
  for (int i = phases ? 2 : 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (phases && sizes.empty()) sizes = {200000};
  if (sizes.empty()) sizes = {1000000, 250000};

  const fs::path base =
      fs::temp_directory_path() / ("vlup-migration-bench-" + std::to_string(getpid()));
  for (long records : sizes) {
    const std::string folder = (base / std::to_string(records)).string();
    fs::create_directories(folder + "/daten");
    std::printf("artikel mit %ld Datensätzen:\n", records);
    const Clock::time_point start = Clock::now();
    if (InChild(
            [&] {
              WriteOldArtikel(folder + "/daten", records);
              return 0;
            },
            nullptr) != 0) {
      std::printf("  Testtabelle konnte nicht geschrieben werden\n");
      fs::remove_all(base);
      return 1;
    }
    std::printf("  (Testtabelle geschrieben in %.1f s)\n", Seconds(start));
    long max_rss = 0;
    const int status =
        InChild([&] { return phases ? MeasurePhases(folder) : Measure(folder); }, &max_rss);
    std::printf("  Spitze des Arbeitsspeichers (ru_maxrss): %.1f MB\n", max_rss / 1024.0);
    fs::remove_all(folder);
    if (status != 0) {
      fs::remove_all(base);
      return status;
    }
  }
  fs::remove_all(base);
  return 0;
}
