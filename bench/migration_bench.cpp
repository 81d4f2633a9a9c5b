// Migration of a large artikel table from an older structure (four fields missing, ART_MOD
// narrower, ART_LIN moved to the end) into the catalog's structure, with its ten tags,
// measured beside a plain copy of the same data file in the same run. Each size runs in its
// own process so that its peak memory (ru_maxrss) is its own.
//
//   migration_bench [RECORDS ...]     default: 1000000 250000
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
#include "run/fortschritt.h"
#include "run/updateform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class QuietDialogs : public platform::Dialogs {
 public:
  void Meldung(const std::string& caption, const std::string& text) override {
    std::fprintf(stderr, "Meldung %s: %s\n", caption.c_str(), text.c_str());
  }
  int Abfrage(const std::string&, const std::string&) override { return platform::kIdYes; }
};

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
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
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
    const int status = InChild([&] { return Measure(folder); }, &max_rss);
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
