#include "run/main_window_controller.h"

#include <exception>

#include "platform/alias.h"
#include "platform/dialogs.h"
#include "platform/fs.h"
#include "run/collate.h"
#include "run/fortschritt.h"
#include "run/path_text.h"
#include "run/start_question.h"

namespace {

constexpr const char* kUpdateFolderName = "StruUp";
constexpr size_t kUpdateFolderChars = 7;  // the separator and "StruUp"
constexpr const char* kErrorCaption = "Fehler";
constexpr const char* kEmptyPathText = "Sie müssen Pfad von VELDRA füllen!";

std::string Join(const std::string& folder, const std::string& name) {
  return folder + platform::kSeparator + name;
}

// Marks a start operation as going on for as long as it lives.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

}  // namespace

MainWindowController::MainWindowController(TUpdateform& form, FolderList& UpDir,
                                           MainWindowHost& host)
    : form_(form), UpDir_(UpDir), host_(host), set_up_engine_(ApplyCollation) {}

bool MainWindowController::FormCreate() {
  try {
    set_up_engine_();
    engine_ready_ = true;
  } catch (const std::exception& e) {
    engine_ready_ = false;
    form_.Meldung(kErrorCaption,
                  std::string("Die Datenbank-Schnittstelle kann nicht eingerichtet werden:\r\n") +
                      e.what() + "\r\nDas Update kann nicht ausgeführt werden.");
  }
  return engine_ready_;
}

void MainWindowController::FormShow(const std::string& program_dir, const StartOptions& options) {
  // A data folder named on the command line does not need the installation to be found by
  // itself: when the default paths fail (message shown), the named folder still starts.
  FillPaths(program_dir);
  bool start = !options.data_path.empty();
  if (start) start = ApplyCommandLinePath(options.data_path);
  ApplyOptions(options);
  if (start) btStartClick();
}

bool MainWindowController::FillPaths(const std::string& program_dir) {
  const std::string update_folder = TFortschritt::NormPfad(program_dir);
  if (update_folder.find(kUpdateFolderName) != std::string::npos) {
    // The update folder is the folder StruUp inside the installation folder; the cut is made
    // wherever "StruUp" stands in the path.
    const std::string installation = DropLastCharacters(update_folder, kUpdateFolderChars);
    form_.SetEdPath(UpperCase(Join(installation, "daten")));
    form_.edSichPath = UpperCase(Join(Join(installation, "daten"), "sich"));
    if (!SetUpDir(form_.edPath)) return false;
    form_.edFilialPfad1 = UpperCase(Join(installation, "filiale1"));
    form_.edFilialPfad2 = UpperCase(Join(installation, "filiale2"));
    form_.edOldFil1 = UpperCase(Join(Join(installation, "filiale1"), "alt"));
    form_.edOldFil2 = UpperCase(Join(Join(installation, "filiale2"), "alt"));
  } else {
    const platform::AliasFolder alias = platform::ReadAliasFolder(platform::AliasFile(), "veldra");
    if (!alias.found) {
      StartupFailure(
          "Der Installationsordner von VELDRA kann nicht ermittelt werden: VLUp "
          "wurde nicht aus dem Ordner StruUp der Installation gestartet.\r\n" +
          alias.problem);
      return false;
    }
    const std::string installation = TFortschritt::NormPfad(alias.folder);
    form_.SetEdPath(UpperCase(Join(installation, "daten")));
    form_.edSichPath = UpperCase(Join(Join(installation, "daten"), "sich"));
    if (!SetUpDir(UpperCase(Join(installation, "daten")))) return false;
    form_.SetEdPath(UpDir_.Directory());
  }
  host_.ControlsChanged();
  return true;
}

bool MainWindowController::ApplyCommandLinePath(const std::string& path) {
  form_.SetEdPath(path);
  if (!SetUpDir(path)) return false;
  // The parameter names the data folder as the user wrote it; the folder list only
  // confirms that it exists.
  form_.SetEdPath(path);
  host_.ControlsChanged();
  return true;
}

void MainWindowController::ApplyOptions(const StartOptions& options) {
  if (options.reorganisation) form_.cbAll = true;
  if (options.without_backup) form_.cbSich = false;
  if (options.price_lists) form_.cbOhneGPreise = true;
  if (options.backup) form_.edSichPath = *options.backup;
  if (options.check_only) form_.lPruefen = true;
  answer_yes_ = answer_yes_ || options.answer_yes;
  host_.ControlsChanged();
}

void MainWindowController::UpDirChange() {
  form_.SetEdPath(UpDir_.Directory());
  host_.ControlsChanged();
}

void MainWindowController::btStartClick() {
  if (busy_) return;  // a start is going on: no second run
  BusyScope busy(busy_);
  StartUpdateRun();
}

void MainWindowController::btGPreiseClick() {
  if (busy_) return;
  BusyScope busy(busy_);
  StartPriceRun();
}

void MainWindowController::StartUpdateRun() {
  form_.lOld = true;
  form_.lPreise = false;
  if (CannotStart()) return;
  if (AskStartQuestion() == platform::kIdYes) ShowProgressWindow();
  host_.CloseMainWindow();
  // Asked whatever the answer to the first question was.
  if (form_.cbOhneGPreise) StartPriceRun();
}

void MainWindowController::StartPriceRun() {
  form_.lPreise = true;
  if (CannotStart()) return;
  if (AskStartQuestion() == platform::kIdYes) ShowProgressWindow();
  host_.CloseMainWindow();
}

bool MainWindowController::CannotStart() {
  if (!engine_ready_) {
    form_.Meldung(kErrorCaption,
                  "Die Datenbank-Schnittstelle ist nicht eingerichtet. Das Update kann nicht "
                  "ausgeführt werden.");
    return true;
  }
  // A path of blanks only counts as filled.
  if (!form_.edPath.empty()) return false;
  form_.Meldung(kErrorCaption, kEmptyPathText);
  host_.FocusEdPath();
  return true;
}

int MainWindowController::AskStartQuestion() {
  if (answer_yes_) return platform::kIdYes;
  return form_.Abfrage(kStartQuestionCaption, StartQuestionText(form_.edPath));
}

void MainWindowController::ShowProgressWindow() {
  switch (host_.ShowProgressWindow()) {
    case RunOutcome::Finished:
      ++runs_finished_;
      break;
    case RunOutcome::FinishedWithProblems:
      ++runs_with_problems_;
      break;
    case RunOutcome::EndedByFailure:
      ++runs_failed_;
      break;
  }
}

bool MainWindowController::SetUpDir(const std::string& folder) {
  const std::string before = UpDir_.Directory();
  if (!UpDir_.SetDirectory(folder)) {
    StartupFailure("Der Ordner " + folder + " existiert nicht.");
    return false;
  }
  if (UpDir_.Directory() != before) UpDirChange();
  return true;
}

void MainWindowController::StartupFailure(const std::string& text) {
  startup_failed_ = true;
  host_.ControlsChanged();
  form_.Meldung(kErrorCaption, text);
}
