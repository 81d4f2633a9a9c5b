// The run of a progress window: deploy the release into the installation, bring the data up
// to date (or, in a price list run, the glass price lists), then show the close button. A
// restore run puts the backup back instead and deploys nothing.
#include <exception>

#include "files/deployment_list.h"
#include "platform/fs.h"
#include "run/path_text.h"
#include "update/fortschritt.h"
#include "update/restore_run.h"

void TFortschritt::FormActivate() {
  // The window is activated again whenever the user comes back to it; only the first
  // activation carries out the run.
  if (activated_) return;
  activated_ = true;
  running_ = true;
  std::string failure;
  bool started = true;
  try {
    if (Updateform.restore) {
      started = update::RestoreRun(*this);
    } else {
      // The deployment goes below the installation folder: the data path less "DATEN".
      const std::string root = RootOfDataPath(platform::ResolvePath(Updateform.edPath));
      // A check-only pass changes nothing, so the release is not deployed either.
      if (!Updateform.check_only) files::DeployRelease(*this, root);
      DateiStruUp(true);
    }
  } catch (const std::exception& e) {
    failure = e.what();
    if (failure.empty()) failure = "Unbekannter Fehler";
  } catch (...) {
    failure = "Unbekannter Fehler";
  }
  if (!failure.empty()) {
    // A failure that no step caught ends the run here. The window stays as it is (no close
    // button) and counts as running until the report is closed, so that it cannot be
    // destroyed under this call.
    Updateform.dialogs().ShowException(failure);
    failed_ = true;
    running_ = false;
    return;
  }
  running_ = false;
  finished_ = true;
  declined_ = !started;
  view().RunFinished(tally.EndText(), tally.WithProblems());
}
