// How long the windows go without processing their events during a whole update over a large
// article table: the release deployed, the backup of every table file, the old copy, the
// migration of the records into the catalog's structure, its ten tags, the replacement. A
// window that goes without for longer than about a quarter of a second no longer repaints or
// reacts, and a desktop offers to kill it.
//
// The progress view stands in for the window: it notes the time of each call that would let
// the window process its events (after the run's own throttle, as the window sees them) and
// reports the longest gap, with what the run showed on either side of it.
//
//   event_gap_bench [RECORDS]     default: 1000000
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "old_artikel.h"
#include "platform/dialogs.h"
#include "platform/progress_view.h"
#include "quiet_dialogs.h"
#include "run/updateform.h"
#include "update/fortschritt.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Notes the gaps between the calls that let the window process its events.
class GapView : public platform::ProgressView {
 public:
  GapView() : last_(Clock::now()), last_label_("Beginn") {}

  void TextChanged(Field field, const std::string& text) override {
    if (field == Field::edDatei) table_ = text;
  }
  void BarChanged(Bar, int, int, int) override {}
  void StepChanged(const std::string& text) override { step_ = text; }
  void ProcessMessages() override { Mark(); }
  void RunFinished(const std::string& end_text, bool) override {
    Mark();
    end_text_ = end_text;
  }

  // Every gap of at least kNotedMs, in the order they happened.
  static constexpr double kNotedMs = 150;
  struct Gap {
    double ms;
    std::string from, to;
    double ended_at;  // seconds since 1970, to match a system call trace
  };
  std::vector<Gap> noted;
  double longest_ms = 0;
  std::string longest_from, longest_to;
  long calls = 0;
  std::string end_text_;

 private:
  void Mark() {
    const Clock::time_point now = Clock::now();
    const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
    const std::string label = table_ + (step_.empty() ? "" : " / " + step_);
    if (gap > longest_ms) {
      longest_ms = gap;
      longest_from = last_label_;
      longest_to = label;
    }
    if (gap >= kNotedMs) {
      const double wall =
          std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      noted.push_back({gap, last_label_, label, wall});
    }
    ++calls;
    last_ = now;
    last_label_ = label;
  }

  Clock::time_point last_;
  std::string last_label_;
  std::string table_, step_;
};

// The settings table vardat.dbf in the catalog's structure with one record: what makes a
// folder a data folder.
void WriteSettingsTable(const std::string& folder) {
  xbase::Environment env;
  xbase::Table table(env);
  const catalog::Entry& entry = *catalog::FindEntry("VARDAT");
  table.CreateNew(folder + "/vardat", xbase::kDriverNsx, static_cast<int>(entry.fields.size()));
  for (const catalog::FieldSpec& f : entry.fields) {
    table.CreateField(std::string(f.name), std::string(1, f.type), f.width, f.decimals);
  }
  table.CreateExec();
  table.SetDatabaseName(folder);
  table.SetTableName("vardat.dbf");
  table.Open();
  table.Append();
  table.Post();
  table.Close();
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const fs::path base =
      fs::temp_directory_path() / ("vlup-event-gap-bench-" + std::to_string(getpid()));
  const std::string veldra = (base / "VELDRA").string();
  const std::string daten = veldra + "/daten";
  fs::create_directories(daten);
  fs::create_directories(veldra + "/StruUp");

  std::printf("artikel mit %ld Datensätzen in älterer Struktur:\n", records);
  Clock::time_point start = Clock::now();
  WriteOldArtikel(daten, records);
  WriteSettingsTable(daten);
  std::printf("  (Testtabelle geschrieben in %.1f s)\n",
              std::chrono::duration<double>(Clock::now() - start).count());

  QuietDialogs dialogs;
  GapView view;
  TUpdateform form(dialogs);
  form.SetEdPath(daten);  // backup into daten/sich, as the window sets it
  form.lOld = true;       // as the start sets it
  TFortschritt run(form, view);
  run.cUpdatePath = veldra + "/StruUp/";
  start = Clock::now();
  run.FormActivate();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (run.tally.Problems() > 0) {
    for (const RunTally::Entry& entry : run.tally.ProblemEntries()) {
      std::fprintf(stderr, "nicht aktualisiert: %s (%s: %s)\n", entry.table.c_str(),
                   RunTally::Describe(entry.result), entry.reason.c_str());
    }
  }
  fs::remove_all(base);

  std::printf("  ganzer Lauf (Sicherung, Kopie nach alt, Umbau, 10 Sortierbegriffe): %.1f s, %s\n",
              seconds, view.end_text_.c_str());
  std::printf("  Ereignisverarbeitung: %ld Aufrufe\n", view.calls);
  std::printf("  längste Lücke ohne Ereignisverarbeitung: %.0f ms (Ziel < 250 ms: %s)\n",
              view.longest_ms, view.longest_ms < 250 ? "erreicht" : "verfehlt");
  std::printf("    zwischen \"%s\" und \"%s\"\n", view.longest_from.c_str(),
              view.longest_to.c_str());
  for (const GapView::Gap& gap : view.noted) {
    std::printf("  Lücke %.0f ms zwischen \"%s\" und \"%s\" (Ende %.3f)\n", gap.ms,
                gap.from.c_str(), gap.to.c_str(), gap.ended_at);
  }
  if (!run.Finished() || run.tally.Problems() > 0) {
    std::printf("  Der Lauf ist nicht sauber zu Ende gegangen.\n");
    return 1;
  }
  return 0;
}
