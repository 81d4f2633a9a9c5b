// A demo installation for the restore tests: written by the demo writer, updated once (so its
// backup holds the tables in their older structures), with the helpers to run an update or a
// restore on it and to compare table files byte for byte.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/collate.h"
#include "run/updateform.h"
#include "support/index_probe.h"
#include "support/recording_dialogs.h"
#include "support/recording_progress_view.h"
#include "support/temp_dir.h"
#include "update/fortschritt.h"

namespace restore_test {

// One run as the main window starts it: the paths of the installation, the branch folders.
struct WholeRun {
  explicit WholeRun(const std::string& veldra) : form(dialogs), run(form, view) {
    form.SetEdPath(veldra + "/daten");
    form.edSichPath = veldra + "/daten/sich";
    form.edFilialPfad1 = veldra + "/filiale1";
    form.edFilialPfad2 = veldra + "/filiale2";
    form.edOldFil1 = veldra + "/filiale1/alt";
    form.edOldFil2 = veldra + "/filiale2/alt";
    form.lOld = true;
    run.cUpdatePath = veldra + "/StruUp/";
  }
  platform::RecordingDialogs dialogs;
  platform::RecordingProgressView view;
  TUpdateform form;
  TFortschritt run;
};

// Every message a run showed, "caption: text" per line, for failure messages.
inline std::string Shown(const WholeRun& run) {
  std::string text;
  for (const auto& s : run.dialogs.shown) text += s.caption + ": " + s.text + "\n";
  return text;
}

// The demo installation in `veldra` with an empty release folder.
void WriteInstallation(const std::string& veldra);

// The table files (.dbf, .smt, .nsx, .lfn in any letter case) directly in `folder`: lower-case
// name -> content.
using TableFiles = std::map<std::string, std::string>;
TableFiles ReadTableFiles(const std::string& folder);

// The data folders whose tables a restore puts back: the main one and the client's.
inline std::vector<std::string> RestoredFolders() {
  return {"daten", "mandant2"};
}

// Per restored folder ("daten", "mandant2"): its table files.
std::map<std::string, TableFiles> ReadInstallation(const std::string& veldra);

// The stem of a table file name ("artikel.dbf" -> "artikel").
std::string StemOf(const std::string& name);

// The files of `now` whose table (stem) is one of `before`'s, compared with `before`: each
// difference as a line ("artikel.smt: zusätzlich", "artikel.dbf: anders", "arzt.nsx: fehlt").
// Tables that `before` does not know are left out.
std::vector<std::string> TableSetDifferences(const TableFiles& before, const TableFiles& now);

// Updates the installation (no kill), expecting a clean end.
void Update(const std::string& veldra);

// A test over demo installations below a temporary folder (`veldra` names one there), with the
// German collation applied; skipped where the engine cannot write tags yet.
class DemoInstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    std::filesystem::remove_all(dir / "probe");
    ApplyCollation();
  }

  testing_support::TempDir dir;
  const std::string veldra = dir / "VELDRA";
};

}  // namespace restore_test
