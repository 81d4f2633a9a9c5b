// The glass price list reorganisation over a price folder of many suppliers: every supplier
// has all 18 price list files with a few thousand records each. Measured beside a plain copy
// of the whole price folder in the same run, in a child process of its own so that its peak
// memory (ru_maxrss) is its own.
//
//   prices_bench [SUPPLIERS [RECORDS]]     default: 50 suppliers, 2000 records per file
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/entry.h"
#include "platform/dialogs.h"
#include "platform/fs.h"
#include "platform/progress_view.h"
#include "prices/price_families.h"
#include "quiet_dialogs.h"
#include "run/updateform.h"
#include "update/fortschritt.h"
#include "xbase/environment.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The catalog request of each family's central table, in family order.
const char* const kRequests[] = {"GLTYP",    "GLPREIS",  "GLFARB",   "GLZU",     "GL6KOPF",
                                 "GL6TYP",   "GL6RANGE", "GL6GEO",   "GL6PREIS", "GL6OPT",
                                 "GL6OPCOL", "GL6OPPRI", "GL6COMBI", "GL6PGRU",  "GL6CSUBST",
                                 "GL6INFO",  "GL6OECOD", "GL6ORDER"};

// Writes folder/stem.dbf with the fields of a catalog entry and `records` records whose
// character fields hold varied texts (so that the tags have work to do).
void WriteTable(const std::string& folder, const std::string& stem, const char* request,
                long records, const std::string& code = std::string()) {
  // The request must name an existing catalog entry, because the entry supplies both the field
  // count and the field definitions.
  const catalog::Entry* entry = catalog::FindEntry(request);
  xbase::Environment env;
  xbase::Table table(env);
  table.CreateNew(folder + "/" + stem, xbase::kDriverNsx, static_cast<int>(entry->fields.size()));
  for (const catalog::FieldSpec& f : entry->fields) {
    table.CreateField(std::string(f.name), std::string(1, f.type), f.width, f.decimals);
  }
  table.CreateExec();
  table.SetDatabaseName(folder);
  table.SetTableName(stem + ".dbf");
  table.SetExclusive(true);
  table.Open();
  // The start value is fixed and set anew for each call, so two tables of the same structure and
  // length get the same contents, and repeated runs work on the same data.
  uint32_t seed = 2166136261u;
  for (long i = 1; i <= records; ++i) {
    table.Append();
    for (const catalog::FieldSpec& f : entry->fields) {
      // Steps once per field, even for types that are left unset below. The unsigned arithmetic
      // wraps around at 32 bits, which is well defined.
      seed = seed * 1664525u + 1013904223u;
      const std::string name(f.name);
      switch (xbase::FieldTypeFromLetter(std::string_view(&f.type, 1)).value()) {
        case xbase::FieldType::Character:
          // The remainder has up to seven digits and is cut to the field width: 483920 in a field
          // of width 3 is stored as "483".
          table.SetValue(name, std::to_string(seed % 1000003).substr(0, f.width));
          break;
        case xbase::FieldType::Numeric:
          // Gives values from 1.000 to 1.999, so never zero.
          table.SetValue(name, static_cast<double>(seed % 1000) / 1000.0 + 1.0);
          break;
        case xbase::FieldType::Date:
          table.SetValue(name, xbase::Date{2451545 + static_cast<int32_t>(seed % 9000)});
          break;
        case xbase::FieldType::Float:
        case xbase::FieldType::Logical:
        case xbase::FieldType::Memo:
          break;
      }
    }
    if (!code.empty()) table.SetValue("KUERZEL", code);
    table.Post();
  }
  table.Close();
}

// Turns a supplier number into two letters: 0 is "AA", 25 is "AZ", 26 is "BA" and 49, the last by
// default, is "BX". The codes are distinct for the first 676 suppliers; number 676 gives "AA"
// again.
std::string Code(long supplier) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return std::string(1, kLetters[supplier / 26 % 26]) + kLetters[supplier % 26];
}

// Builds the folder that Measure works on: central tables without records, the supplier list
// GLASLIEF, and below preise one file per supplier and price family, named by code and suffix.
void WriteInstallation(const std::string& data, long suppliers, long records) {
  for (const char* request : kRequests) WriteTable(data, request, request, 0);
  {
    xbase::Environment env;
    // Only creates the empty structure. WriteTable closes its table before returning, so the list
    // can then be opened exclusively and filled with real codes instead of generated texts.
    WriteTable(data, "GLASLIEF", "GLASLIEF", 0);
    xbase::Table list(env);
    list.SetDatabaseName(data);
    list.SetTableName("GLASLIEF.DBF");
    list.SetExclusive(true);
    list.Open();
    for (long s = 0; s < suppliers; ++s) {
      list.Append();
      list.SetValue("KUERZEL", Code(s));
      list.Post();
    }
    list.Close();
  }
  const std::string prices = data + "/preise";
  fs::create_directories(prices);
  for (long s = 0; s < suppliers; ++s) {
    size_t i = 0;
    // The counter pairs each family with its request by position alone. kRequests must keep the
    // order of Families() and have an entry for each family, or files get the wrong structure or
    // the index runs past the array.
    for (const prices::PriceFamily& family : prices::Families()) {
      WriteTable(prices, Code(s) + std::string(family.suffix), kRequests[i++], records);
    }
  }
}

// Ignores every notification, so the measured time contains no cost of a display.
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

// User plus system time of the calling process. The value is cumulative, so callers take the
// difference of two readings.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(usage.ru_utime) + s(usage.ru_stime);
}

// Runs in the child process after WriteInstallation has finished. Size, file count and plain copy
// are all taken before PreisReorg starts, so they describe the price folder as it was generated. A
// nonzero result becomes the exit status of the child.
int Measure(const std::string& folder, long suppliers, long records) {
  const std::string data = folder + "/daten";
  const std::string prices = data + "/preise";
  uint64_t bytes = 0;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(prices)) {
    if (!entry.is_regular_file()) continue;
    bytes += entry.file_size();
    ++files;
  }

  Clock::time_point start = Clock::now();
  double cpu_start = CpuSeconds();
  const std::string copy = folder + "/kopie";
  fs::create_directories(copy);
  for (const auto& entry : fs::directory_iterator(prices)) {
    if (!entry.is_regular_file()) continue;
    if (!platform::CopyFile(entry.path().string(), copy + "/" + entry.path().filename().string(),
                            false)) {
      return 1;
    }
  }
  const double copy_wall = Seconds(start);
  const double copy_cpu = CpuSeconds() - cpu_start;

  // Dialogs and view are declared before the form and the run that receive them, so they are
  // destroyed after them.
  QuietDialogs dialogs;
  QuietView view;
  TUpdateform form(dialogs);
  form.SetEdPath(data);
  form.lPreise = true;
  TFortschritt run(form, view);

  start = Clock::now();
  cpu_start = CpuSeconds();
  run.PreisReorg();
  // Closing the table lies inside the timed section, so its cost counts towards the
  // reorganisation.
  run.TempTable.Close();
  const double reorg_wall = Seconds(start);
  const double reorg_cpu = CpuSeconds() - cpu_start;

  // With the defaults this is 50 x 18 x 2000 = 1,800,000 records in 900 files. The 18 must match
  // the number of price families.
  const double total = static_cast<double>(suppliers) * 18.0 * static_cast<double>(records);
  std::printf("  Preisordner: %d Dateien, %.1f MB\n", files, static_cast<double>(bytes) / 1e6);
  std::printf("  Uhrzeit:     Kopie %.2f s, Reorganisation %.2f s, Verhältnis %.1f\n", copy_wall,
              reorg_wall, reorg_wall / copy_wall);
  std::printf("  Rechenzeit:  Kopie %.2f s, Reorganisation %.2f s\n", copy_cpu, reorg_cpu);
  std::printf("  %.0f Datensätze je Sekunde, %.1f ms je Datei\n", total / reorg_wall,
              reorg_wall * 1000.0 / (static_cast<double>(suppliers) * 18.0));
  return 0;
}

// Runs work in a forked child and returns its exit status, or 1 if a signal ended it. Changes the
// child makes in memory do not reach the parent; only the status, the files and the printed output
// do. The status should stay within 0 to 255, as only its low eight bits are passed on.
template <typename Work>
int InChild(Work work, long* max_rss_kib) {
  // Text still in the buffer would be duplicated by fork and printed by both processes.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // Stays 1 if work throws, so an exception is reported as a failure.
    int status = 1;
    try {
      status = work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Fehler: %s\n", e.what());
    }
    // _exit does not flush stdio buffers, so the child's output would be lost without this. It
    // also skips the exit handlers and static destructors inherited from the parent.
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  rusage usage{};
  // Delivers the resource usage of this one child along with its status; on Linux ru_maxrss is in
  // KiB.
  wait4(pid, &status, 0, &usage);
  if (max_rss_kib != nullptr) *max_rss_kib = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const long suppliers = argc > 1 ? std::atol(argv[1]) : 50;
  const long records = argc > 2 ? std::atol(argv[2]) : 2000;
  // The process number keeps simultaneous runs apart. The path is built before the first fork, so
  // both children use the same folder.
  const std::string folder =
      (fs::temp_directory_path() / ("vlup-prices-bench-" + std::to_string(getpid()))).string();
  fs::create_directories(folder + "/daten");

  std::printf("Glaspreislisten: %ld Lieferanten x 18 Dateien x %ld Datensätze\n", suppliers,
              records);
  const Clock::time_point start = Clock::now();
  // Generating the data in a separate child keeps its memory out of the parent, from which the
  // measuring child is forked later.
  int status = InChild(
      [&] {
        WriteInstallation(folder + "/daten", suppliers, records);
        return 0;
      },
      nullptr);
  if (status == 0) {
    std::printf("  (Testdaten geschrieben in %.1f s)\n", Seconds(start));
    long max_rss = 0;
    status = InChild([&] { return Measure(folder, suppliers, records); }, &max_rss);
    std::printf("  Speicher:    höchstens %.1f MB\n", static_cast<double>(max_rss) / 1024.0);
  }
  if (status != 0) std::printf("  fehlgeschlagen\n");
  std::error_code ec;
  // The error_code overload does not throw on a file system error, so a failed cleanup leaves the
  // returned status unchanged.
  fs::remove_all(folder, ec);
  return status;
}
