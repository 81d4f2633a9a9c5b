/*
 * Carries out a whole start of the updater on the terminal and returns its exit status. RunConsole
 * builds the same form and controller that a window would use and gives them console versions of
 * the dialogs and the main window. The controller then prepares the paths, takes over the options
 * and receives the button click that starts the update or the restore. When a run is due, it comes
 * back through ShowProgressWindow, which executes the run, lists the tables with problems or
 * losses and hands back the outcome.
 */
#include "app/console/console_front_end.h"

#include "app/console/console_dialogs.h"
#include "app/console/console_progress_view.h"
#include "app/console/terminal.h"
#include "platform/fs.h"
#include "run/display_text.h"
#include "run/exit_status.h"
#include "run/folder_list.h"
#include "run/main_window_controller.h"
#include "run/updateform.h"
#include "update/fortschritt.h"

namespace {

// The main window's part in a start, on the terminal: a progress window is a run whose
// progress goes to the terminal; there is no window to close or to focus.
class ConsoleMainWindow : public MainWindowHost {
 public:
  ConsoleMainWindow(TUpdateform& form, Terminal& terminal, const std::string& update_folder)
      : form_(form), terminal_(terminal), update_folder_(update_folder) {}

  // The run and its view are created anew for each call, so counters and tally do not carry over
  // from one run to the next.
  RunOutcome ShowProgressWindow() override {
    terminal_.Line("");
    if (form_.restore) {
      terminal_.Line(form_.check_only ? "Prüflauf der Rücksicherung (es wird nichts verändert) ..."
                                      : "Rücksicherung ...");
    } else {
      // The check is tested first, so a dry run is announced as such even when lPreise is set.
      terminal_.Line(form_.check_only ? "Prüflauf läuft (es wird nichts verändert) ..."
                     : form_.lPreise  ? "Reorganisation der Glaspreislisten läuft ..."
                                      : "Update läuft ...");
    }
    ConsoleProgressView view(terminal_);
    TFortschritt run(form_, view);
    run.cUpdatePath = update_folder_ + platform::kSeparator;
    run.FormActivate();
    // A run can stop in the middle of a table with its status line still open; without this, later
    // output that does not pass through the Terminal would continue on that line.
    terminal_.EndStatus();
    // The lists are printed only for a run that reached its end; the outcome is returned in either
    // case.
    if (run.Finished()) {
      for (const RunTally::Entry& entry : run.tally.ProblemEntries()) {
        terminal_.Line(
            std::string(form_.restore ? "  nicht zurückgesichert: " : "  nicht aktualisiert: ") +
            DisplayText(entry.table) + " (" + RunTally::Describe(entry.result) +
            (entry.reason.empty() ? std::string() : ": " + DisplayText(entry.reason)) + ")");
      }
      for (const RunTally::Entry& entry : run.tally.LossEntries()) {
        std::string what;
        // Joins the losses with a separator only between them: "a" and "b" become "a; b".
        for (const std::string& loss : entry.losses) what += (what.empty() ? "" : "; ") + loss;
        terminal_.Line("  nicht vollständig übernommen: " + DisplayText(entry.table) + " (" + what +
                       ")");
      }
    }
    return run.Outcome();
  }
  // The terminal's end of a run offers nothing: a restore is its own start (--ruecksicherung).
  bool RestoreAskedAtEnd() override { return false; }
  void CloseMainWindow() override {}
  void FocusEdPath() override {}
  void ControlsChanged() override {}

 private:
  TUpdateform& form_;
  Terminal& terminal_;
  std::string update_folder_;
};

// A restore leaves early because the backup, reorganisation and price list settings play no part
// in it.
void ShowSettings(Terminal& terminal, const TUpdateform& form, bool restore) {
  const auto yes_no = [](bool on) { return on ? "ja" : "nein"; };
  terminal.Line("Pfad von VELDRA:    " + DisplayText(form.edPath));
  terminal.Line("Pfad der Sicherung: " + DisplayText(form.edSichPath));
  if (restore) {
    terminal.Line(std::string("Rücksicherung aus der Sicherung") +
                  (form.check_only ? ", nur prüfen" : ""));
    return;
  }
  terminal.Line(std::string("Sicherung vor dem Update: ") + yes_no(form.cbSich) +
                ", Reorganisation: " + yes_no(form.cbAll) + ", Glaspreislisten: " +
                yes_no(form.cbOhneGPreise) + (form.check_only ? ", nur prüfen" : ""));
}

}  // namespace

int RunConsole(const StartOptions& options, const std::string& program_dir,
               ConsoleStreams streams) {
  // The order of these objects matters: each one holds references to some declared before it, and
  // destruction in reverse order keeps those references valid to the end.
  Terminal terminal(streams.out, streams.out_is_terminal);
  ConsoleDialogs dialogs(terminal, streams.in, streams.err);
  TUpdateform form(dialogs);
  PlainFolderList updir;
  ConsoleMainWindow window(form, terminal, program_dir);
  MainWindowController controller(form, updir, window);
  if (!controller.FormCreate()) return kExitNothingRan;

  // As the window's first showing, but the start is pressed here in any case: there is no
  // window in which to check the paths first.
  const bool ready = controller.PreparePaths(program_dir, options.data_path);
  controller.ApplyOptions(options);
  // Without usable paths the start ends here, before the settings are shown or a button is
  // pressed.
  if (!ready) return kExitNothingRan;
  ShowSettings(terminal, form, options.restore);
  if (options.restore) {
    controller.btRuecksicherungClick();
  } else {
    controller.btStartClick();
  }
  return ExitStatus(controller);
}
