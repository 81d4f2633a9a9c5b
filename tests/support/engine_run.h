// One update run on real temporary folders for the engine tests: TFortschritt with recording
// dialogs and progress view, an installation layout below a temporary folder, and helpers to
// look at what the run showed and recorded.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "run/updateform.h"
#include "support/recording_dialogs.h"
#include "support/recording_progress_view.h"
#include "support/temp_dir.h"
#include "update/fortschritt.h"

namespace testing_support {

using Messages = std::vector<std::pair<std::string, std::string>>;

struct EngineRun {
  // An installation folder "VELDRA" with its data folder "daten" (and "daten/alt") and an
  // update folder "VELDRA/StruUp" as the release; the main window's paths point there.
  EngineRun() : form(dialogs), run(form, view) {
    std::filesystem::create_directories(data() + "/alt");
    std::filesystem::create_directories(install() + "/StruUp");
    run.cUpdatePath = install() + "/StruUp/";
    form.SetEdPath(data());
    form.lOld = true;
    run.cPath = data();
    run.cOldPath = data() + "/alt";
  }

  std::string install() const { return dir / "VELDRA"; }
  std::string data() const { return dir / "VELDRA/daten"; }

  Messages Shown() const {
    Messages out;
    for (const auto& s : dialogs.shown) out.emplace_back(s.caption, s.text);
    return out;
  }
  std::string Protocol() const {
    const std::string path = data() + "/struprot.txt";
    return std::filesystem::exists(path) ? ReadFile(path) : std::string();
  }

  TempDir dir;
  platform::RecordingDialogs dialogs;
  platform::RecordingProgressView view;
  TUpdateform form;
  TFortschritt run;
};

}  // namespace testing_support
