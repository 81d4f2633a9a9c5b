// ReorganisePriceLists: brings every lens supplier's price list files to the structure of the
// central glass tables (price_families.h), supplier by supplier, family by family.
//
// Before anything changes, the supplier list and every central table must be there: an
// installation that never had the structure update lacks most of them, and the run then says
// what to do first instead of ending at the first missing table. From there on the run catches
// no engine failure: a table that cannot be opened, a file that cannot be created, or a
// rejected key expression ends it at that point, and the failure reaches the run's own error
// handling. Supplier files finished before stay finished; the file in hand stays as it was.
// Suppliers whose short code cannot name a file are skipped with a message, and the run ends
// as one with problems.
#include <set>
#include <string>
#include <vector>

#include "base/letters.h"

#include "platform/fs.h"
#include "platform/system_error.h"
#include "prices/own_writes.h"
#include "prices/preis_reorg.h"
#include "prices/price_families.h"
#include "prices/price_family.h"
#include "prices/price_folders.h"
#include "prices/price_tables.h"
#include "prices/short_code.h"
#include "run/run_context.h"
#include "xbase/error.h"
#include "xbase/table_open.h"

namespace {

// The open sequence of every table of the reorganisation (always shared, physical order).
void OpenShared(xbase::Table& table, const std::string& folder, std::string_view file) {
  xbase::PointTable(table, folder, std::string(file));
  table.SetIndexName("");
  table.SetExclusive(false);
  table.Open();
}

// The short code as a message may show it: control characters become '?'.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

// The supplier list and the central tables that are not in the data folder `folder`.
std::vector<std::string> MissingTemplates(const std::string& folder) {
  std::vector<std::string> names = {std::string(prices::kSupplierList)};
  for (const prices::PriceFamily& family : prices::Families()) {
    names.emplace_back(family.central_table);
  }
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    if (!platform::FileExists(platform::ResolvePath(folder + platform::kSeparator + name))) {
      missing.push_back(base::UpperAscii(name));
    }
  }
  return missing;
}

}  // namespace

namespace prices {
namespace {

// The run cannot begin: the supplier list or central tables are missing.
void ReportMissingTemplates(RunContext& run, const PriceFolders& folders,
                            const std::vector<std::string>& missing) {
  std::string all;
  for (const std::string& name : missing) all += (all.empty() ? "" : ", ") + name;
  run.Log("Glaspreislisten nicht neu aufgebaut: in " + folders.templates + " fehlen " + all +
          "; die Preislisten bleiben unverändert");
  constexpr size_t kNamed = 5;
  std::string named;
  for (size_t i = 0; i < missing.size() && i < kNamed; ++i) {
    named += (i == 0 ? "" : ", ") + missing[i];
  }
  if (missing.size() > kNamed) {
    named += " UND " + std::to_string(missing.size() - kNamed) + " WEITERE";
  }
  run.Meldung("Update - Fehler",
              "DIE GLASPREISLISTEN KÖNNEN ERST NACH DEM STRUKTURUPDATE NEU AUFGEBAUT WERDEN: IN " +
                  folders.templates + (missing.size() == 1 ? " FEHLT " : " FEHLEN ") + named +
                  ".\r\nBitte zuerst das Update starten, danach die Glaspreislisten. Die "
                  "Preislisten bleiben unverändert.");
  run.tally.SetEndText(
      "Glaspreislisten nicht neu aufgebaut – bitte zuerst das Update starten, siehe "
      "struprot.txt",
      /*with_problems=*/true);
}

}  // namespace

void ReorganisePriceLists(RunContext& run) {
  PriceTables tables(run.TableEnv);
  const PriceFolders folders = PriceFolders::FromDataPath(run.Updateform.edPath);
  run.tally.EnterFolder(folders.prices);
  if (const std::vector<std::string> missing = MissingTemplates(folders.templates);
      !missing.empty()) {
    ReportMissingTemplates(run, folders, missing);
    return;
  }
  int error = 0;
  if (!platform::ForceDirectories(folders.backups, &error)) {
    throw xbase::Error(xbase::ErrorKind::Io,
                       "Der Sicherungsordner " + folders.backups +
                           " der Glaspreislisten kann nicht angelegt werden (" +
                           platform::SystemErrorText(error) + ").",
                       error);
  }

  OpenShared(tables.GLTable, folders.templates, kSupplierList);
  for (const PriceFamily& family : Families()) {
    if (!family.reopen_per_supplier) {
      OpenShared(tables.*family.tmpl, folders.templates, family.central_table);
    }
  }
  // GL6KOPF, the first template that is opened again for every supplier, is opened here too.
  OpenShared(tables.G6Head, folders.templates, "GL6KOPF.DBF");

  run.GesPBar.SetMin(0);
  run.GesPBar.SetPosition(0);
  run.GesPBar.SetMax(static_cast<int>(tables.GLTable.RecCount()));
  run.GesPBar.SetStep(1);

  const std::string field(kShortCodeField);
  // Short codes done in this run, in upper case (file names do not heed letter case): a
  // supplier's files are backed up and rebuilt once per run.
  std::set<std::string> done;
  for (tables.GLTable.First(); !tables.GLTable.Eof(); tables.GLTable.Next()) {
    run.GesPBar.StepIt();
    run.ProcessMessages();  // the overall bar moves even while no file has records to copy
    const ShortCode code = ShortCodeForFiles(tables.GLTable.AsString(field));
    if (!code.refusal.empty()) {
      run.tally.Record("Glaslieferant in Satz " + std::to_string(tables.GLTable.RecNo()) + " von " +
                           std::string(kSupplierList),
                       RunTally::Result::Skipped,
                       "Kürzel „" + Printable(code.name) + "“ " + code.refusal,
                       RunTally::Unit::Supplier);
      run.Meldung("Update - Fehler", "Das Kürzel „" + Printable(code.name) +
                                         "“ des Glaslieferanten in Satz " +
                                         std::to_string(tables.GLTable.RecNo()) + " von " +
                                         std::string(kSupplierList) + " " + code.refusal +
                                         " und kann keine Datei benennen. Die Preislisten dieses "
                                         "Lieferanten werden übersprungen.");
      continue;
    }
    if (!done.insert(base::UpperAscii(code.name)).second) {
      run.Meldung("Update - Fehler",
                  "Das Kürzel „" + Printable(code.name) + "“ des Glaslieferanten in Satz " +
                      std::to_string(tables.GLTable.RecNo()) + " von " +
                      std::string(kSupplierList) +
                      " kommt zum zweiten Mal vor. Die Preislisten dieses "
                      "Lieferanten wurden in diesem Lauf schon neu aufgebaut und "
                      "werden übersprungen.");
      continue;
    }
    // The supplier's rebuilt files reach the list of own writes together, also when a later
    // family ends the run (see OwnWritesBatch for what a crash in between leaves).
    OwnWritesBatch own_writes(folders.backups);
    auto write_own_writes = [&] {
      for (const std::string& file : own_writes.Write()) NoteOwnWriteFailed(run, file);
    };
    try {
      for (const PriceFamily& family : Families()) {
        if (family.reopen_per_supplier) {
          OpenShared(tables.*family.tmpl, folders.templates, family.central_table);
        }
        ReorganiseFamily(run, tables, folders, family, code.name, own_writes);
      }
    } catch (...) {
      write_own_writes();
      throw;
    }
    write_own_writes();
  }
}

}  // namespace prices
