/*
 * Checks that setting the form's path rewrites its backup path, and that messages and questions
 * reach the dialogs object it was built with.
 */
#include "run/updateform.h"

#include <gtest/gtest.h>

#include "support/recording_dialogs.h"

namespace {

TEST(UpdateformTest, EditingThePathResetsTheBackupPath) {
  struct Case {
    const char* path;
    const char* backup;
  } cases[] = {
      {"/VELDRA/DATEN", "/VELDRA/DATEN/sich"},
      {"  /veldra/daten \t", "/veldra/daten/sich"},
      {"", "/sich"},
  };
  platform::RecordingDialogs dialogs;
  TUpdateform form(dialogs);
  for (const Case& c : cases) {
    // No case expects this value, so a backup path left untouched fails.
    form.edSichPath = "/hand/edited";
    form.SetEdPath(c.path);
    EXPECT_EQ(form.edSichPath, c.backup) << c.path;
    // Trimming affects only the backup path: the second case keeps its blanks and tab here.
    EXPECT_EQ(form.edPath, c.path);
  }
}

TEST(UpdateformTest, MessagesGoThroughTheDialogs) {
  platform::RecordingDialogs dialogs;
  dialogs.ScriptAnswer(platform::kIdYes);
  TUpdateform form(dialogs);
  form.Meldung("Fehler", "Sie müssen Pfad von VELDRA füllen!");
  EXPECT_EQ(form.Abfrage("Update", "Jetzt?"), platform::kIdYes);
  EXPECT_EQ(form.Abfrage("Update", "Noch einmal?"), platform::kIdNo);  // script used up
  // One message plus two questions; a wrong count stops the test before shown is indexed.
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].caption, "Fehler");
  EXPECT_EQ(dialogs.shown[0].text, "Sie müssen Pfad von VELDRA füllen!");
}

}  // namespace
