// The backup of an installation that did not change since the last backup: the chain store
// (vlup-demo --filialkette) is updated once with its backup, then run without a backup, with
// one (the first backup of the updated tables: every file copied) and with one again (nothing
// changed: every file linked). Measured: each run's time, the bytes it wrote (the child's
// write accounting) and the bytes of its backup generation that are new files rather than
// links to the previous generation's copies; beside them, copying every file of that
// generation (platform::CopyFile: written, flushed, renamed), which is what a backup without
// links costs.
//
//   backup_bench               chain store at factor 1
//   VLUP_BENCH_QUICK=1         factor 0.5
//   VLUP_BENCH_DIR=FOLDER      where the installation is written (default: the temp folder)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
std::vector<std::string> Generations(const std::string& backup) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(backup)) {
    const std::string name = e.path().filename().string();
    if (e.is_directory() && !name.empty() && name[0] >= '0' && name[0] <= '9') {
      names.push_back(e.path().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct GenerationSize {
  long files = 0;
  double megabytes = 0;      // every file
  double new_megabytes = 0;  // files with one name only: written by this run
};

GenerationSize SizeOf(const std::string& generation) {
  GenerationSize size;
  for (const auto& e : fs::recursive_directory_iterator(generation)) {
    if (!e.is_regular_file()) continue;
    struct stat st {};
    if (stat(e.path().c_str(), &st) != 0) continue;
    ++size.files;
    size.megabytes += static_cast<double>(st.st_size) / 1e6;
    if (st.st_nlink == 1) size.new_megabytes += static_cast<double>(st.st_size) / 1e6;
  }
  return size;
}

double CopyTree(const std::string& from, const std::string& to) {
  Settle();
  const Clock::time_point start = Clock::now();
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    const fs::path target = fs::path(to) / fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(target);
    } else if (e.is_regular_file()) {
      fs::create_directories(target.parent_path());
      platform::CopyFile(e.path().string(), target.string(), false);
    }
  }
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  (void)argc;
  const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
  const std::string vlup_built = (build / "src" / "vlup").string();
  const std::string demo = (build / "tools" / "vlup-demo").string();
  for (const std::string& program : {vlup_built, demo}) {
    if (!fs::exists(program)) {
      std::fprintf(stderr, "%s: %s fehlt (Release-Build mit den Werkzeugen?)\n", argv[0],
                   program.c_str());
      return 1;
    }
  }
  const bool quick = std::getenv("VLUP_BENCH_QUICK") != nullptr;
  const char* dir = std::getenv("VLUP_BENCH_DIR");
  const std::string base = ((dir != nullptr ? fs::path(dir) : fs::temp_directory_path()) /
                            ("vlup-backup-bench-" + std::to_string(getpid())))
                               .string();
  fs::create_directories(base);
  setenv("VLUP_ALIAS_FILE", (base + "/kein-alias.cfg").c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const char* factor = quick ? "0.5" : "1";
  const std::string log = base + "/ausgabe.txt";
  bool ok = false;
  do {
    std::printf("Filialkette, Faktor %s (vlup-demo --filialkette --startwert 1):\n", factor);
    if (!CheckRun(RunProgram(demo,
                             {base, "--filialkette", "--faktor", factor, "--startwert", "1",
                              "--vlup", vlup_built},
                             log),
                  log)) {
      break;
    }
    const std::string vlup = base + "/VELDRA/StruUp/vlup";
    const std::string backup = base + "/VELDRA/daten/sich";
    const ChildRun first = RunProgram(vlup, {"--konsole", "--ja"}, log);
    if (!CheckRun(first, log)) break;
    std::printf("  erster Lauf mit Sicherung (Update der ganzen Installation): %.2f s\n",
                first.seconds);

    const ChildRun without = RunProgram(vlup, {"--konsole", "--ja", "--ohne-sicherung"}, log);
    if (!CheckRun(without, log)) break;
    // The first backup of the installation as it is now: the first run's backup holds the
    // tables before that update, so every file is copied.
    const ChildRun copied = RunProgram(vlup, {"--konsole", "--ja"}, log);
    if (!CheckRun(copied, log)) break;
    const GenerationSize copied_size = SizeOf(Generations(backup).back());
    // Nothing changed since: the backup of this run is what the benchmark is about.
    const ChildRun linked = RunProgram(vlup, {"--konsole", "--ja"}, log);
    if (!CheckRun(linked, log)) break;
    const std::vector<std::string> generations = Generations(backup);
    const GenerationSize size = SizeOf(generations.back());
    const double copy = CopyTree(generations.back(), base + "/kopie");
    fs::remove_all(base + "/kopie");
    std::printf(
        "  Installation aktuell: %ld Dateien, %.0f MB je Sicherung; %zu Sicherungen "
        "bleiben\n",
        size.files, size.megabytes, generations.size());
    std::printf("    Lauf ohne Sicherung                 %7.2f s, %8.1f MB geschrieben\n",
                without.seconds, without.written_mb);
    std::printf(
        "    Lauf mit Sicherung, alles kopiert   %7.2f s, %8.1f MB geschrieben "
        "(%.0f MB neue Sicherungsdateien)\n",
        copied.seconds, copied.written_mb, copied_size.new_megabytes);
    std::printf(
        "    Lauf mit Sicherung, unverändert     %7.2f s, %8.1f MB geschrieben "
        "(%.1f MB neue Sicherungsdateien)\n",
        linked.seconds, linked.written_mb, size.new_megabytes);
    std::printf(
        "    Kosten der Sicherung, unverändert   %7.2f s   Kopie derselben Dateien %.2f s "
        "(%.0f MB)   Verhältnis %.2f\n",
        linked.seconds - without.seconds, copy, size.megabytes,
        (linked.seconds - without.seconds) / copy);
    ok = true;
  } while (false);
  fs::remove_all(base);
  return ok ? 0 : 1;
}
