#include "run/main_window_controller.h"

#include <exception>

#include "platform/alias.h"
#include "platform/dialogs.h"
#include "platform/fs.h"
#include "run/collate.h"
#include "run/path_text.h"
#include "run/run_context.h"
#include "run/start_question.h"

namespace {

constexpr const char* kUpdateFolderName = "StruUp";
constexpr size_t kUpdateFolderChars = 7;  // the separator and "StruUp"
constexpr const char* kErrorCaption = "Fehler";
constexpr const char* kEmptyPathText = "Sie müssen Pfad von VELDRA füllen!";

std::string Join(const std::string& folder, const std::string& name) {
  return folder + platform::kSeparator + name;
}

std::string MissingFolderText(const std::string& folder) {
  return "Der Ordner " + folder + " existiert nicht.";
}

// Without blanks and control characters at both ends, as the platform's Trim.
std::string TrimBlanks(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

// `path` as the run uses and shows it: a relative path taken in the current folder, every
// folder that exists spelled as on disk, the rest as given, no trailing separator.
std::string RealFolder(const std::string& path) {
  if (path.empty()) return path;
  std::string absolute = path;
  if (!platform::IsAbsolutePath(absolute)) {
    const std::string current = platform::CurrentFolder();
    if (!current.empty()) {
      std::string relative = path;
      while (relative.rfind("./", 0) == 0) relative.erase(0, 2);
      absolute = relative.empty() || relative == "." ? current : Join(current, relative);
    }
  }
  // "daten//sich" (a data path typed with a trailing separator, then "/sich") is one folder.
  std::string single;
  for (const char c : absolute) {
    if (c == platform::kSeparator && !single.empty() && single.back() == c) continue;
    single += c;
  }
  return RunContext::NormPfad(platform::ResolvePath(single));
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
  const bool ready = PreparePaths(program_dir, options.data_path);
  ApplyOptions(options);
  // A restore has no button of its own in the window yet: the command line starts it also
  // when the installation was found without a data path.
  if (options.restore) {
    if (ready) btRuecksicherungClick();
    return;
  }
  if (ready && !options.data_path.empty()) btStartClick();
}

bool MainWindowController::PreparePaths(const std::string& program_dir,
                                        const std::string& data_path) {
  if (data_path.empty()) return FillPaths(program_dir);
  // A data folder named on the command line needs neither the update folder nor the alias:
  // the installation is still looked for (the branch folders come from it), but what cannot
  // be found only goes into the protocol.
  quiet_ = true;
  FillPaths(program_dir);
  quiet_ = false;
  return ApplyCommandLinePath(data_path);
}

bool MainWindowController::FillPaths(const std::string& program_dir) {
  const std::string update_folder = RunContext::NormPfad(program_dir);
  if (update_folder.find(kUpdateFolderName) != std::string::npos) {
    // The update folder is the folder StruUp inside the installation folder; the cut is made
    // wherever "StruUp" stands in the path. The folders are shown as they are spelled on disk.
    const std::string installation = DropLastCharacters(update_folder, kUpdateFolderChars);
    form_.SetEdPath(platform::ResolvePath(Join(installation, "daten")));
    form_.edSichPath = platform::ResolvePath(Join(Join(installation, "daten"), "sich"));
    if (!SetUpDir(form_.edPath)) return false;
    form_.edFilialPfad1 = platform::ResolvePath(Join(installation, "filiale1"));
    form_.edFilialPfad2 = platform::ResolvePath(Join(installation, "filiale2"));
    form_.edOldFil1 = platform::ResolvePath(Join(Join(installation, "filiale1"), "alt"));
    form_.edOldFil2 = platform::ResolvePath(Join(Join(installation, "filiale2"), "alt"));
  } else {
    const platform::AliasFolder alias = platform::ReadAliasFolder(platform::AliasFile(), "veldra");
    if (!alias.found) {
      StartupFailure(
          "Der Installationsordner von VELDRA kann nicht ermittelt werden: VLUp "
          "wurde nicht aus dem Ordner StruUp der Installation gestartet.\r\n" +
          alias.problem);
      return false;
    }
    const std::string installation = RunContext::NormPfad(alias.folder);
    const std::string data = platform::ResolvePath(Join(installation, "daten"));
    form_.SetEdPath(data);
    form_.edSichPath = platform::ResolvePath(Join(Join(installation, "daten"), "sich"));
    if (!SetUpDir(data)) return false;
    form_.SetEdPath(UpDir_.Directory());
  }
  host_.ControlsChanged();
  return true;
}

bool MainWindowController::ApplyCommandLinePath(const std::string& path) {
  const std::string typed = TrimBlanks(path);
  if (typed.empty()) {
    StartupFailure(kEmptyPathText);
    return false;
  }
  const std::string folder = RealFolder(typed);
  form_.SetEdPath(folder);
  if (!SetUpDir(folder)) return false;
  // The parameter names the data folder; the folder list only confirms that it exists.
  form_.SetEdPath(folder);
  host_.ControlsChanged();
  return true;
}

void MainWindowController::ApplyOptions(const StartOptions& options) {
  if (options.reorganisation) form_.cbAll = true;
  if (options.without_backup) form_.cbSich = false;
  if (options.price_lists) form_.cbOhneGPreise = true;
  if (options.backup) form_.edSichPath = *options.backup;
  if (options.check_only) form_.check_only = true;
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

void MainWindowController::btRuecksicherungClick() {
  if (busy_) return;
  BusyScope busy(busy_);
  StartRestoreRun();
}

void MainWindowController::StartRestoreRun() {
  RestoreRun();
  host_.CloseMainWindow();
}

void MainWindowController::RestoreRun() {
  form_.lOld = true;
  form_.lPreise = false;
  if (CannotStart()) return;
  // The run asks its own question, once it knows what the backup holds.
  form_.restore = true;
  ShowProgressWindow();
  form_.restore = false;
}

// The main window is closed after the last run that was asked for, not before: a window
// program that closes its main window ends, and the price list question would go with it.
void MainWindowController::StartUpdateRun() {
  form_.lOld = true;
  form_.lPreise = false;
  if (CannotStart()) return;
  if (AskStartQuestion() == platform::kIdYes) {
    ShowProgressWindow();
    // The end of an update with problems offers the restore. After it the price lists wait
    // for another start: they would be rebuilt from the tables the restore just put back.
    if (host_.RestoreAskedAtEnd()) {
      RestoreRun();
      host_.CloseMainWindow();
      return;
    }
  }
  // Asked whatever the answer to the first question was, once the update's end was seen.
  if (form_.cbOhneGPreise) PriceRun();
  host_.CloseMainWindow();
}

void MainWindowController::StartPriceRun() {
  if (!PriceRun()) return;
  host_.CloseMainWindow();
}

bool MainWindowController::PriceRun() {
  form_.lPreise = true;
  if (CannotStart()) return false;
  if (AskStartQuestion() == platform::kIdYes) ShowProgressWindow();
  return true;
}

bool MainWindowController::CannotStart() {
  if (!engine_ready_) {
    form_.Meldung(kErrorCaption,
                  "Die Datenbank-Schnittstelle ist nicht eingerichtet. Das Update kann nicht "
                  "ausgeführt werden.");
    return true;
  }
  // A path of blanks only is no path.
  const std::string typed = TrimBlanks(form_.edPath);
  if (typed.empty()) {
    form_.Meldung(kErrorCaption, kEmptyPathText);
    host_.FocusEdPath();
    return true;
  }
  // A typing error must not become a new installation: the data folder has to exist.
  const std::string folder = RealFolder(typed);
  if (!platform::DirectoryExists(folder)) {
    form_.Meldung(kErrorCaption, MissingFolderText(folder));
    host_.FocusEdPath();
    return true;
  }
  // From here on (start question, run, protocol) the folders are spelled as on disk. The
  // backup path keeps what the user typed, in the letters of the folders that exist.
  if (folder != form_.edPath) form_.edPath = folder;
  form_.edSichPath = RealFolder(TrimBlanks(form_.edSichPath));
  host_.ControlsChanged();
  return false;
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
    case RunOutcome::NotStarted:
      break;
  }
}

bool MainWindowController::SetUpDir(const std::string& folder) {
  const std::string before = UpDir_.Directory();
  if (!UpDir_.SetDirectory(folder)) {
    StartupFailure(MissingFolderText(folder));
    return false;
  }
  if (UpDir_.Directory() != before) UpDirChange();
  return true;
}

void MainWindowController::StartupFailure(const std::string& text) {
  if (quiet_) {
    std::string note = text;
    for (size_t at; (at = note.find("\r\n")) != std::string::npos;) note.replace(at, 2, " ");
    if (!form_.start_note.empty()) form_.start_note += " ";
    form_.start_note += note;
    return;
  }
  startup_failed_ = true;
  host_.ControlsChanged();
  form_.Meldung(kErrorCaption, text);
}
