// One update run on real temporary folders for the engine tests: TFortschritt with recording
// dialogs and a recording (or failing) progress view, an installation layout below a temporary
// folder (or only an update folder), and helpers to look at what the run showed and recorded.
#pragma once

#include <filesystem>
#include <stdexcept>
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

// Letting the platform handle window events fails: the way an unexpected error reaches the
// file operations in their tests.
class FailingProgressView : public platform::RecordingProgressView {
 public:
  void ProcessMessages() override { throw std::runtime_error("window gone"); }
};

// Only an update folder "StruUp" below the temporary folder, with no installation: the main
// window's paths and the run's folders stay empty for the test to set.
struct UpdateFolderOnly {};
inline constexpr UpdateFolderOnly kUpdateFolderOnly{};

template <typename View = platform::RecordingProgressView>
struct BasicEngineRun {
  // An installation folder "VELDRA" with its data folder "daten" (and "daten/alt") and an
  // update folder "VELDRA/StruUp" as the release; the main window's paths point there.
  BasicEngineRun() : form(dialogs), run(form, view) {
    std::filesystem::create_directories(data() + "/alt");
    std::filesystem::create_directories(install() + "/StruUp");
    run.cUpdatePath = install() + "/StruUp/";
    form.SetEdPath(data());
    form.lOld = true;
    run.cPath = data();
    run.cOldPath = data() + "/alt";
  }
  explicit BasicEngineRun(UpdateFolderOnly) : form(dialogs), run(form, view) {
    run.cUpdatePath = dir / "StruUp/";
    std::filesystem::create_directories(run.cUpdatePath);
  }

  std::string install() const { return dir / "VELDRA"; }
  std::string data() const { return dir / "VELDRA/daten"; }

  // The messages shown, as (caption, text) pairs, in order.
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
  View view;
  TUpdateform form;
  TFortschritt run;
};

using EngineRun = BasicEngineRun<>;
using FailingEngineRun = BasicEngineRun<FailingProgressView>;

}  // namespace testing_support
