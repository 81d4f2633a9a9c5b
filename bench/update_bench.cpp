// Whole runs of the program vlup as a shop starts them (terminal, Yes by option, no backup),
// each beside a baseline measured in the same run:
//  1. a run over an empty data folder (every catalog table created with its tags) vs. writing
//     the same files with a plain copy (platform::CopyFile: written, flushed, renamed);
//  2. a second run over the folder, now up to date, vs. reading every file of it once (an
//     empty installation is small: this figure is mostly process start-up and file lookups);
//  3. a run over the folder up to date except for a 200,000-record artikel in an older
//     structure vs. a plain copy of that old data file;
//  4. the chain-store installation (vlup-demo --filialkette) at factor 1, 2 and 4: the run's
//     time and how it grows with the factor, beside copying the whole installation; at
//     factor 1 also a second run over it, now up to date, beside reading every file of it once.
// The reading baselines and the second runs both find the files in the page cache: each
// reading baseline reads the tree once unmeasured first.
// vlup runs as a child process; its peak memory is the child's ru_maxrss from wait4. The
// benchmark itself forks small, so that its own memory does not count for the child.
//
//   update_bench                 full sizes (about ten minutes on the 2-core machine)
//   VLUP_BENCH_QUICK=1           artikel 50,000, chain store at factor 0.25, 0.5 and 1
//   VLUP_BENCH_DIR=FOLDER        where the installations are written (default: the temp folder)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "old_artikel.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;

// Runs `work` in a child process (so that what it allocates stays out of this process).
template <typename Work>
bool InChild(Work work) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    try {
      work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Fehler: %s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct FolderSize {
  long files = 0;
  double megabytes = 0;
};

FolderSize SizeOf(const std::string& folder) {
  FolderSize size;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    ++size.files;
    size.megabytes += static_cast<double>(e.file_size()) / 1e6;
  }
  return size;
}

// The baseline of writing: every file below `from` copied to the same place below `to`.
double CopyTree(const std::string& from, const std::string& to) {
  Settle();
  const Clock::time_point start = Clock::now();
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    const fs::path target = fs::path(to) / fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(target);
    } else if (e.is_regular_file()) {
      fs::create_directories(target.parent_path());
      if (!platform::CopyFile(e.path().string(), target.string(), false)) {
        std::fprintf(stderr, "Kopie von %s fehlgeschlagen\n", e.path().c_str());
      }
    }
  }
  return Seconds(start);
}

// The baseline of reading: every file below `folder` read once.
double ReadTree(const std::string& folder) {
  const Clock::time_point start = Clock::now();
  std::vector<char> buffer(1 << 20);
  unsigned long sum = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const int fd = open(e.path().c_str(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t got = 0;
    while ((got = read(fd, buffer.data(), buffer.size())) > 0) {
      sum += static_cast<unsigned char>(buffer[0]);
    }
    close(fd);
  }
  if (sum == 1) std::printf(" ");  // keeps the reads from being optimised away
  return Seconds(start);
}

// The same with a warm page cache, as a second run finds it: the tree is read once unmeasured.
double WarmReadTree(const std::string& folder) {
  ReadTree(folder);
  return ReadTree(folder);
}

void Figure(const char* what, double ours, const char* baseline_name, double baseline,
            double target) {
  std::printf("  %-44s %7.2f s   %-22s %6.2f s   Verhältnis %5.1f", what, ours, baseline_name,
              baseline, ours / baseline);
  if (target > 0) std::printf(" (Ziel <= %.0f)", target);
  std::printf("\n");
}

struct Setup {
  std::string vlup;
  std::string demo;
  std::string base;
  bool quick = false;
};

std::vector<std::string> UpdateArgs(const std::string& folder) {
  return {folder, "--konsole", "--ja", "--ohne-sicherung"};
}

void RemoveTable(const std::string& folder, const std::string& stem) {
  for (const char* ext : {".dbf", ".smt", ".nsx", ".lfn"}) fs::remove(folder + "/" + stem + ext);
}

// Parts 1 to 3: one data folder, first empty, then up to date, then with an old artikel.
bool DataFolderRuns(const Setup& setup) {
  // An empty folder named on the command line is an installation: vlup makes its data folder.
  const std::string folder = setup.base + "/ordner";
  const std::string root = folder + "/VELDRA";
  const std::string data = root + "/daten";
  const std::string log = folder + "/ausgabe.txt";
  fs::create_directories(root);

  std::printf("Lauf über eine leere Installation (jede Tabelle des Katalogs wird angelegt):\n");
  const ChildRun empty = RunProgram(setup.vlup, UpdateArgs(root), log);
  if (!CheckRun(empty, log)) return false;
  const FolderSize written = SizeOf(root);
  const double copy = CopyTree(root, folder + "/kopie");
  fs::remove_all(folder + "/kopie");
  std::printf("  %ld Dateien, %.1f MB geschrieben\n", written.files, written.megabytes);
  Figure("vlup über die leere Installation", empty.seconds, "Kopie derselben Dateien", copy, 2);
  std::printf("  Spitze des Arbeitsspeichers von vlup: %.1f MB\n", empty.max_rss_mb);

  std::printf(
      "Zweiter Lauf über die nun aktuelle, leere Installation (%ld kleine Dateien; "
      "Seitencache warm):\n",
      written.files);
  const ChildRun second = RunProgram(setup.vlup, UpdateArgs(root), log);
  if (!CheckRun(second, log)) return false;
  const double read = WarmReadTree(root);
  Figure("vlup über die aktuelle leere Inst.", second.seconds, "jede Datei einmal lesen", read, 3);
  std::printf("  Spitze des Arbeitsspeichers von vlup: %.1f MB\n", second.max_rss_mb);

  const long records = setup.quick ? 50000 : 200000;
  std::printf("Lauf über den aktuellen Datenordner mit einem alten artikel (%ld Datensätze):\n",
              records);
  RemoveTable(data, "artikel");
  const Clock::time_point start = Clock::now();
  if (!InChild([&] { WriteOldArtikel(data, records); })) return false;
  std::printf("  (alter artikel geschrieben in %.1f s, %.1f MB)\n", Seconds(start),
              static_cast<double>(fs::file_size(data + "/artikel.dbf")) / 1e6);
  Settle();
  const Clock::time_point copy_start = Clock::now();
  platform::CopyFile(data + "/artikel.dbf", folder + "/artikel-kopie.dbf", false);
  const double artikel_copy = Seconds(copy_start);
  fs::remove(folder + "/artikel-kopie.dbf");
  const ChildRun old = RunProgram(setup.vlup, UpdateArgs(root), log);
  if (!CheckRun(old, log)) return false;
  Figure("vlup mit dem alten artikel", old.seconds, "Kopie der alten Datei", artikel_copy, 6);
  std::printf("  Spitze des Arbeitsspeichers von vlup: %.1f MB\n", old.max_rss_mb);
  fs::remove_all(folder);
  return true;
}

// Part 4: the chain store at three sizes.
bool ChainStoreRuns(const Setup& setup) {
  const std::vector<double> factors =
      setup.quick ? std::vector<double>{0.25, 0.5, 1} : std::vector<double>{1, 2, 4};
  std::printf("Filialkette (vlup-demo --filialkette --startwert 1):\n");
  double first_seconds = 0;
  for (double factor : factors) {
    char name[32];
    std::snprintf(name, sizeof name, "faktor-%g", factor);
    const std::string folder = setup.base + "/" + name;
    const std::string log = setup.base + "/ausgabe-" + name + ".txt";
    char factor_text[32];
    std::snprintf(factor_text, sizeof factor_text, "%g", factor);
    const ChildRun written = RunProgram(setup.demo,
                                        {folder, "--filialkette", "--faktor", factor_text,
                                         "--startwert", "1", "--vlup", setup.vlup},
                                        log);
    if (!CheckRun(written, log)) return false;
    const std::string veldra = folder + "/VELDRA";
    const FolderSize size = SizeOf(veldra);
    const double copy = CopyTree(veldra, folder + "/kopie");
    fs::remove_all(folder + "/kopie");
    const ChildRun run =
        RunProgram(veldra + "/StruUp/vlup", {"--konsole", "--ja", "--ohne-sicherung"}, log);
    if (!CheckRun(run, log)) return false;
    if (first_seconds == 0) first_seconds = run.seconds;
    std::printf("  Faktor %g: %ld Dateien, %.0f MB (geschrieben in %.1f s)\n", factor, size.files,
                size.megabytes, written.seconds);
    Figure("  vlup über die Installation", run.seconds, "Kopie der Installation", copy, 6);
    std::printf(
        "    Wachstum gegenüber Faktor %g: %.2f (Faktor %.0f); Spitze des "
        "Arbeitsspeichers von vlup: %.1f MB (Ziel < 64)\n",
        factors.front(), run.seconds / first_seconds, factor / factors.front(), run.max_rss_mb);
    if (factor == 1) {
      // What a shop sees most days: the installation is already up to date.
      const ChildRun second =
          RunProgram(veldra + "/StruUp/vlup", {"--konsole", "--ja", "--ohne-sicherung"}, log);
      if (!CheckRun(second, log)) return false;
      const FolderSize now = SizeOf(veldra);
      const double read = WarmReadTree(veldra);
      std::printf(
          "    Zweiter Lauf, Installation aktuell (%ld Dateien, %.0f MB; Seitencache warm):\n",
          now.files, now.megabytes);
      Figure("  vlup über die aktuelle Installation", second.seconds, "jede Datei einmal lesen",
             read, 3);
      std::printf("    Spitze des Arbeitsspeichers von vlup: %.1f MB\n", second.max_rss_mb);
    }
    fs::remove_all(folder);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  (void)argc;
  const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
  Setup setup;
  setup.vlup = (build / "src" / "vlup").string();
  setup.demo = (build / "tools" / "vlup-demo").string();
  setup.quick = std::getenv("VLUP_BENCH_QUICK") != nullptr;
  const char* dir = std::getenv("VLUP_BENCH_DIR");
  setup.base = ((dir != nullptr ? fs::path(dir) : fs::temp_directory_path()) /
                ("vlup-update-bench-" + std::to_string(getpid())))
                   .string();
  for (const std::string& program : {setup.vlup, setup.demo}) {
    if (!fs::exists(program)) {
      std::fprintf(stderr, "%s: %s fehlt (Release-Build mit den Werkzeugen?)\n", argv[0],
                   program.c_str());
      return 1;
    }
  }
  setenv("VLUP_ALIAS_FILE", (setup.base + "/kein-alias.cfg").c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  fs::create_directories(setup.base);
  const bool ok = DataFolderRuns(setup) && ChainStoreRuns(setup);
  fs::remove_all(setup.base);
  return ok ? 0 : 1;
}
