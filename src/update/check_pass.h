// The check-only pass (vlup --pruefen): walks the data folders as the structure update does
// and reports, per folder and table, what a run would do and why, into the protocol and to
// the progress view. It changes no file: no backup, no old copies, no folders, no packing.
#pragma once

class TFortschritt;

namespace update {

void CheckRun(TFortschritt& run);

}  // namespace update
