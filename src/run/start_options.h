// What the command line asks of a start, for both front ends (see `vlup --help`).
#pragma once

#include <optional>
#include <string>

struct StartOptions {
  std::string data_path;              // DATENPFAD: the data folder; empty when none given
  bool answer_yes = false;            // --ja: the start question counts as answered Yes
  bool reorganisation = false;        // --reorganisation: cbAll
  bool without_backup = false;        // --ohne-sicherung: cbSich off
  bool price_lists = false;           // --glaspreislisten: cbOhneGPreise
  std::optional<std::string> backup;  // --sicherung PFAD: edSichPath
  bool check_only = false;            // --pruefen: check_only
  bool restore = false;               // --ruecksicherung: a restore instead of an update
};
