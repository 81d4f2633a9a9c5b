// TUpdateform: the state of the main window (options, paths, the run's flags) and the two
// message helpers. The Qt window and the console front end bind to it; tests drive it directly.
// The engine reads it through the run context (RunContext::Updateform).
#pragma once

#include <string>

#include "platform/dialogs.h"

class TUpdateform {
 public:
  explicit TUpdateform(platform::Dialogs& dialogs) : dialogs_(dialogs) {}

  // ---- Controls ----
  std::string edPath;          // data folder of the installation to be updated
  std::string edSichPath;      // backup folder
  bool cbAll = false;          // "REORGANISATION    (Alle Dateien werden aufbereitet ...)."
  bool cbSich = true;          // "Automatische Sicherung aller Dateien vor dem Update der Dateien"
  bool cbOhneGPreise = false;  // "Reorganisation mit Glaspreislisten"
  bool cbReorg = false;        // hidden: "Dateien reorganisieren (...)"
  bool check_only = false;     // check only: report what a run would change, change nothing
  bool restore = false;        // the run puts the backup back ("Rücksicherung") instead

  // ---- Public fields ----
  bool lOld = false;                         // every old copy of the current table was made
  bool lPreise = false;                      // this run is the glass price list run
  std::string edFilialPfad1, edFilialPfad2;  // data folders of branch 1 and 2
  std::string edOldFil1, edOldFil2;          // their old-copy folders
  // What the start-up could not find but did not need (the installation, when the data
  // folder was named on the command line); each run writes it to its protocol.
  std::string start_note;

  // Sets edPath and runs edPathChange, as typing into the field does.
  void SetEdPath(const std::string& path) {
    edPath = path;
    edPathChange();
  }
  // edSichPath := edPath trimmed of blanks and control characters + "/sich".
  void edPathChange();

  void Meldung(const std::string& caption, const std::string& text) {
    dialogs_.Meldung(caption, text);
  }
  int Abfrage(const std::string& caption, const std::string& text) {
    return dialogs_.Abfrage(caption, text);
  }

  platform::Dialogs& dialogs() { return dialogs_; }

 private:
  platform::Dialogs& dialogs_;
};
