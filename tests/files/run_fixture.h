// A run on real temporary folders: TFortschritt with recording dialogs and progress view, its
// update folder pointed at a release folder inside the temporary folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/updateform.h"
#include "support/recording_dialogs.h"
#include "support/recording_progress_view.h"
#include "support/temp_dir.h"
#include "update/fortschritt.h"

namespace files_test {

using Shown = platform::RecordingDialogs::Shown;

// Letting the platform handle window events fails: the way an unexpected error reaches the
// file operations in these tests.
class FailingProgressView : public platform::RecordingProgressView {
 public:
  void ProcessMessages() override { throw std::runtime_error("window gone"); }
};

template <typename View = platform::RecordingProgressView>
struct BasicTestRun {
  BasicTestRun() : form(dialogs), run(form, view) {
    run.cUpdatePath = dir / "StruUp/";
    std::filesystem::create_directories(run.cUpdatePath);
  }

  // The messages shown, as (caption, text) pairs, in order.
  std::vector<std::pair<std::string, std::string>> Messages() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Shown& s : dialogs.shown) out.emplace_back(s.caption, s.text);
    return out;
  }

  testing_support::TempDir dir;
  platform::RecordingDialogs dialogs;
  TUpdateform form;
  View view;
  TFortschritt run;
};

using TestRun = BasicTestRun<>;
using FailingTestRun = BasicTestRun<FailingProgressView>;

using Messages = std::vector<std::pair<std::string, std::string>>;

// The names in a folder, sorted.
inline std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline void MakeReadOnly(const std::string& path) {
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

inline bool OwnerWritable(const std::string& path) {
  namespace fs = std::filesystem;
  return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

}  // namespace files_test
