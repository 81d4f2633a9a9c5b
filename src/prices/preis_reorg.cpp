// PreisReorg: brings every lens supplier's price list files to the structure of the central
// glass tables (price_families.h), supplier by supplier, family by family.
//
// The run catches no engine failure: a missing supplier list or central table, a file that
// cannot be created or opened, or a rejected key expression ends it at that point, and the
// failure reaches the run's own error handling. Supplier files finished before stay finished;
// the file in hand stays as it was. Suppliers whose short code cannot name a file are skipped
// with a message.
#include <set>
#include <string>

#include "base/letters.h"

#include "platform/fs.h"
#include "platform/system_error.h"
#include "prices/own_writes.h"
#include "prices/price_families.h"
#include "prices/price_family.h"
#include "prices/price_folders.h"
#include "prices/short_code.h"
#include "run/fortschritt.h"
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

}  // namespace

void TFortschritt::PreisReorg() {
  const prices::PriceFolders folders = prices::PriceFolders::FromDataPath(Updateform.edPath);
  int error = 0;
  if (!platform::ForceDirectories(folders.backups, &error)) {
    throw xbase::Error(xbase::ErrorKind::Io,
                       "Der Sicherungsordner " + folders.backups +
                           " der Glaspreislisten kann nicht angelegt werden (" +
                           platform::SystemErrorText(error) + ").",
                       error);
  }

  OpenShared(GLTable, folders.templates, prices::kSupplierList);
  for (const prices::PriceFamily& family : prices::Families()) {
    if (!family.reopen_per_supplier) {
      OpenShared(this->*family.tmpl, folders.templates, family.central_table);
    }
  }
  // GL6KOPF, the first template that is opened again for every supplier, is opened here too.
  OpenShared(G6Head, folders.templates, "GL6KOPF.DBF");

  GesPBar.SetMin(0);
  GesPBar.SetPosition(0);
  GesPBar.SetMax(static_cast<int>(GLTable.RecCount()));
  GesPBar.SetStep(1);

  const std::string field(prices::kShortCodeField);
  // Short codes done in this run, in upper case (file names do not heed letter case): a
  // supplier's files are backed up and rebuilt once per run.
  std::set<std::string> done;
  for (GLTable.First(); !GLTable.Eof(); GLTable.Next()) {
    GesPBar.StepIt();
    ProcessMessages();  // the overall bar moves even while no file has records to copy
    const prices::ShortCode code = prices::ShortCodeForFiles(GLTable.AsString(field));
    if (!code.refusal.empty()) {
      Meldung("Update - Fehler", "Das Kürzel „" + Printable(code.name) +
                                     "“ des Glaslieferanten in Satz " +
                                     std::to_string(GLTable.RecNo()) + " von " +
                                     std::string(prices::kSupplierList) + " " + code.refusal +
                                     " und kann keine Datei benennen. Die Preislisten dieses "
                                     "Lieferanten werden übersprungen.");
      continue;
    }
    if (!done.insert(base::UpperAscii(code.name)).second) {
      Meldung("Update - Fehler",
              "Das Kürzel „" + Printable(code.name) + "“ des Glaslieferanten in Satz " +
                  std::to_string(GLTable.RecNo()) + " von " + std::string(prices::kSupplierList) +
                  " kommt zum zweiten Mal vor. Die Preislisten dieses "
                  "Lieferanten wurden in diesem Lauf schon neu aufgebaut und "
                  "werden übersprungen.");
      continue;
    }
    // The supplier's rebuilt files reach the list of own writes together, also when a later
    // family ends the run (see OwnWritesBatch for what a crash in between leaves).
    prices::OwnWritesBatch own_writes(folders.backups);
    auto write_own_writes = [&] {
      for (const std::string& file : own_writes.Write()) prices::NoteOwnWriteFailed(*this, file);
    };
    try {
      for (const prices::PriceFamily& family : prices::Families()) {
        if (family.reopen_per_supplier) {
          OpenShared(this->*family.tmpl, folders.templates, family.central_table);
        }
        prices::ReorganiseFamily(*this, folders, family, code.name, own_writes);
      }
    } catch (...) {
      write_own_writes();
      throw;
    }
    write_own_writes();
  }
}
