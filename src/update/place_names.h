// The place-name table ort.dbf: records whose post code (plz) and place (plzort) are both
// blank are removed at the end of a structure update.
#pragma once

class TFortschritt;

namespace update {

// Removes the empty place-name records of run.cMandPath + "/ort.dbf" for good (exclusive
// open, delete, pack) and leaves run.OrteTable open shared on the first record. Does nothing
// when the table does not exist or OrteTable is open already. Failures are not caught.
void CleanPlaceNames(TFortschritt& run);

// The number of records CleanPlaceNames would remove, read through a shared open; -1 when
// there is no place-name table.
int CountEmptyPlaceNames(TFortschritt& run);

}  // namespace update
