/*
 * Walks ort.dbf through the run's shared OrteTable and either removes the records with neither
 * post code nor place or merely counts them. Both passes use the same blank test, so the count
 * matches what a clean-up would delete. The clean-up backs off when OrteTable is already active.
 */
#include "update/place_names.h"

#include "platform/fs.h"
#include "structure/text.h"
#include "update/fortschritt.h"
#include "xbase/table_open.h"

namespace update {
namespace {

bool IsEmptyPlace(const xbase::Table& places) {
  return structure::Trim(places.AsString("plzort")).empty() &&
         structure::Trim(places.AsString("plz")).empty();
}

void OpenPlaces(TFortschritt& run, bool exclusive) {
  xbase::Table& places = run.OrteTable;
  xbase::OpenTable(places, run.cMandPath, "ort.dbf", exclusive);
  places.First();
}

}  // namespace

void CleanPlaceNames(TFortschritt& run) {
  xbase::Table& places = run.OrteTable;
  if (!platform::FileExists(run.cMandPath + platform::kSeparator + "ort.dbf")) return;
  if (places.Active()) return;

  OpenPlaces(run, true);
  int removed = 0;
  while (!places.Eof()) {
    if (IsEmptyPlace(places)) {
      places.Delete();  // moves on to the following record
      ++removed;
    } else {
      places.Next();
    }
  }
  // In a dbf file Delete merely marks a record; Pack rewrites the table without the marked ones,
  // which is why the open above is exclusive.
  places.Pack();
  places.Close();
  // The open mode is changed while the table is closed, so the reopen is shared.
  places.SetExclusive(false);
  places.Open();
  places.First();
  run.Log("ort.dbf in " + run.cMandPath + ": " + std::to_string(removed) +
          " leere Einträge entfernt");
}

int CountEmptyPlaceNames(TFortschritt& run) {
  if (!platform::FileExists(run.cMandPath + platform::kSeparator + "ort.dbf")) return -1;
  xbase::Table& places = run.OrteTable;
  OpenPlaces(run, false);
  int empty = 0;
  for (; !places.Eof(); places.Next()) {
    if (IsEmptyPlace(places)) ++empty;
  }
  places.Close();
  return empty;
}

}  // namespace update
