// Backup copies, deletion of old copies and old copies before a rebuild.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "folder_entries.h"
#include "platform/file_system.h"
#include "support/engine_run.h"
#include "support/faulty_file_system.h"

namespace {

namespace fs = std::filesystem;
using files_test::Entries;
using testing_support::FaultyFileSystem;
using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Each row runs against a fresh engine and folder. The two texts tell the copies apart: HEUTE is
// the table's present content, GESTERN that of an earlier backup, so the content left in the
// backup folder shows whether the call copied, replaced or left alone.
TEST(DateiSichernTest, CopiesExistingFilesIntoTheBackupFolder) {
  struct Case {
    const char* name;
    // May differ in case from on_disk. ARTIKEL.DBF has to find artikel.dbf; the copy is then named
    // ARTIKEL.DBF in an empty backup folder, but keeps the name artikel.dbf where a backup of that
    // name already stands.
    const char* asked;    // cDatei
    const char* on_disk;  // the table file in the data folder, or nullptr
    const char* earlier;  // name of an earlier backup copy in the backup folder, or nullptr
    const char* backup;   // the backup folder's only entry afterwards, or nullptr
  } cases[] = {
      {"first backup", "artikel.dbf", "artikel.dbf", nullptr, "artikel.dbf"},
      {"older backup replaced", "artikel.dbf", "artikel.dbf", "artikel.dbf", "artikel.dbf"},
      {"asked in capitals", "ARTIKEL.DBF", "artikel.dbf", "artikel.dbf", "artikel.dbf"},
      {"new backup takes the name asked", "ARTIKEL.DBF", "artikel.dbf", nullptr, "ARTIKEL.DBF"},
      {"missing file", "artikel.smt", "artikel.dbf", nullptr, nullptr},
      {"missing file, older backup kept", "artikel.smt", nullptr, "artikel.smt", "artikel.smt"},
  };
  for (const Case& c : cases) {
    testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
    fs::create_directories(r.dir / "daten");
    // The backup folder lies inside the data folder here, and both the path and the folder have to
    // exist before the call.
    r.run.cSichPath = r.dir / "daten/sich";
    fs::create_directories(r.run.cSichPath);
    if (c.on_disk) WriteFile(r.dir / "daten/" + c.on_disk, "HEUTE");
    if (c.earlier) WriteFile(r.run.cSichPath + "/" + c.earlier, "GESTERN");

    r.run.DateiSichern(c.asked, r.dir / "daten");

    if (c.backup) {
      // Comparing the whole listing, not just looking for one name, also catches a second copy
      // that differs only in case, such as ARTIKEL.DBF beside artikel.dbf.
      EXPECT_EQ(Entries(r.run.cSichPath), std::vector<std::string>{c.backup}) << c.name;
      // Without a source the earlier backup must survive: asking for artikel.smt with nothing in
      // the data folder leaves GESTERN in place.
      EXPECT_EQ(ReadFile(r.run.cSichPath + "/" + c.backup), c.on_disk ? "HEUTE" : "GESTERN")
          << c.name;
    } else {
      EXPECT_TRUE(Entries(r.run.cSichPath).empty()) << c.name;
    }
    if (c.on_disk) {
      EXPECT_EQ(ReadFile(r.dir / "daten/" + c.on_disk), "HEUTE") << c.name;
    }
    // A missing source file is an ordinary case and must not bring up a dialog.
    EXPECT_TRUE(r.dialogs.shown.empty()) << c.name;
  }
}

// The caller may ask for every possible companion of a table without checking which exist. Of the
// four names only KUNDE.dbf matches a file, kunde.dbf, so three calls must pass without a trace
// and one leaves a copy under the name asked.
TEST(DateiSichernTest, ATableWithOnlyItsDataFileGetsOneCopy) {
  testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
  WriteFile(r.dir / "daten/kunde.dbf", "K");
  r.run.cSichPath = r.dir / "sich";
  fs::create_directories(r.run.cSichPath);
  for (const char* ext : {".dbf", ".smt", ".lfn", ".nsx"}) {
    r.run.DateiSichern(std::string("KUNDE") + ext, r.dir / "daten");
  }
  EXPECT_EQ(Entries(r.run.cSichPath), std::vector<std::string>{"KUNDE.dbf"});
  EXPECT_TRUE(r.dialogs.shown.empty());
}

// A copy that fails is listed with its cause in German, as the system reported it: the shop
// must learn that the disk is full or failing, not that a file was not found.
TEST(DateiSichernTest, AFailedCopyIsListedWithItsCause) {
  struct Case {
    const char* name;
    // The kind of operation has to tell source and target apart, because the backup folder lies
    // below daten and its paths therefore contain /daten/ too.
    unsigned kinds;
    const char* path_part;
    int error;
    const char* reason;
  } cases[] = {
      {"disk full", FaultyFileSystem::kCreate, "/sich/", ENOSPC,
       "kein Speicherplatz mehr auf dem Datenträger"},
      {"the table cannot be read", FaultyFileSystem::kRead, "/daten/", EIO,
       "Ein-/Ausgabefehler des Datenträgers"},
  };
  for (const Case& c : cases) {
    testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
    WriteFile(r.dir / "daten/artikel.dbf", "HEUTE");
    r.run.cSichPath = r.dir / "daten/sich";
    fs::create_directories(r.run.cSichPath);
    FaultyFileSystem::Fault fault;
    fault.kinds = c.kinds;
    fault.fail_at = 1;
    fault.error = c.error;
    fault.path_part = c.path_part;
    FaultyFileSystem disk(fault);
    {
      // The faulty disk stands in only for this one call, so the files are set up before it and
      // the checks run after it without the fault.
      platform::FileSystemScope scope(disk);
      r.run.DateiSichern("artikel.dbf", r.dir / "daten");
    }
    // This has to be an ASSERT, since the next lines index the first element and an empty list
    // must end the test before that.
    ASSERT_EQ(r.run.backup_failures.size(), 1u) << c.name;
    EXPECT_EQ(r.run.backup_failures[0].file, "artikel.dbf") << c.name;
    EXPECT_EQ(r.run.backup_failures[0].reason, c.reason) << c.name;
    // A failed copy must leave no file behind, not even a partial one that could later pass for a
    // backup.
    EXPECT_TRUE(Entries(r.run.cSichPath).empty()) << c.name;
  }
}

// The file kunde.dbf is a bystander in every row: it has to be the only entry left, which proves
// both that the named file went and that nothing else did.
TEST(DateiAltLoeschenTest, DeletesQuietly) {
  struct Case {
    const char* name;
    const char* on_disk;  // a file in the old-copy folder before, or nullptr
    const char* asked;
  } cases[] = {
      {"existing file", "artikel.nsx", "artikel.nsx"},
      {"in other case", "artikel.nsx", "ARTIKEL.NSX"},
      {"missing file", nullptr, "artikel.nsx"},
      {"missing folder", nullptr, "fehlt/artikel.nsx"},
  };
  for (const Case& c : cases) {
    testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
    fs::create_directories(r.dir / "alt");
    WriteFile(r.dir / "alt/kunde.dbf", "bleibt");
    if (c.on_disk) WriteFile(r.dir / "alt/" + c.on_disk, "weg");

    r.run.DateiAltLoeschen(r.dir / "alt/" + c.asked);

    EXPECT_EQ(Entries(r.dir / "alt"), std::vector<std::string>{"kunde.dbf"}) << c.name;
    EXPECT_TRUE(r.dialogs.shown.empty()) << c.name;
  }
}

// The flag can only go from true to false, and only when the source exists but could not be
// copied. A missing source leaves it as it was, and a successful copy does not turn it back on.
TEST(DateiNachAltTest, ClearsLOldOnlyWhenTheCopyWasNotMade) {
  struct Case {
    const char* name;
    bool source;           // daten/artikel.dbf exists
    const char* old_path;  // cOldPath below the temporary folder
    bool earlier_copy;     // daten/alt/artikel.dbf exists from an earlier run
    // Needs earlier_copy as well, because the file must exist before it can be made read-only.
    bool earlier_read_only;
    bool lOld_before, lOld_after;
    const char* old_copy_after;  // content of daten/alt/artikel.dbf afterwards, or nullptr
  } cases[] = {
      {"copy made", true, "daten/alt", false, false, true, true, "AKTUELL"},
      {"earlier copy replaced", true, "daten/alt", true, false, true, true, "AKTUELL"},
      {"old-copy folder in other case", true, "DATEN/ALT", false, false, true, true, "AKTUELL"},
      {"a file stands where the old-copy folder should be", true, "daten/alt.dbf", true, false,
       true, false, "VORIGER LAUF"},
      {"old-copy folder missing", true, "daten/fehlt", true, false, true, false, "VORIGER LAUF"},
      // The earlier copy is still there afterwards, but this copy was not made.
      {"earlier copy cannot be replaced", true, "daten/alt", true, true, true, false,
       "VORIGER LAUF"},
      {"missing source leaves lOld true", false, "daten/fehlt", false, false, true, true, nullptr},
      {"missing source leaves lOld false", false, "daten/alt", false, false, false, false, nullptr},
      {"a success does not set lOld", true, "daten/alt", false, false, false, false, "AKTUELL"},
  };
  for (const Case& c : cases) {
    testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
    fs::create_directories(r.dir / "daten/alt");
    // Written for every row, though only one aims the old-copy path at it. There the folder is
    // really a file, so the copy fails, lOld turns false and the earlier copy keeps VORIGER LAUF.
    WriteFile(r.dir / "daten/alt.dbf", "eine Datei, kein Ordner");
    if (c.source) WriteFile(r.dir / "daten/artikel.dbf", "AKTUELL");
    if (c.earlier_copy) WriteFile(r.dir / "daten/alt/artikel.dbf", "VORIGER LAUF");
    if (c.earlier_read_only) files_test::MakeReadOnly(r.dir / "daten/alt/artikel.dbf");
    r.form.lOld = c.lOld_before;

    r.run.DateiNachAlt("artikel.dbf", r.dir / "daten", r.dir / c.old_path);

    EXPECT_EQ(r.form.lOld, c.lOld_after) << c.name;
    if (c.old_copy_after) {
      // Looks in daten/alt whatever path the row passed, so the DATEN/ALT row passes only if the
      // call found the existing folder despite the other case.
      EXPECT_EQ(Entries(r.dir / "daten/alt"), std::vector<std::string>{"artikel.dbf"}) << c.name;
      EXPECT_EQ(ReadFile(r.dir / "daten/alt/artikel.dbf"), c.old_copy_after) << c.name;
    } else {
      EXPECT_TRUE(Entries(r.dir / "daten/alt").empty()) << c.name;
    }
    if (c.source) {
      EXPECT_EQ(ReadFile(r.dir / "daten/artikel.dbf"), "AKTUELL") << c.name;
    }
    EXPECT_EQ(ReadFile(r.dir / "daten/alt.dbf"), "eine Datei, kein Ordner") << c.name;
    // A missing old-copy folder counts as a failed copy; the call must not create it.
    EXPECT_FALSE(fs::exists(r.dir / "daten/fehlt")) << c.name;
    // These failures stay silent, so lOld is the only sign the caller gets.
    EXPECT_TRUE(r.dialogs.shown.empty()) << c.name;
  }
}

// An unexpected failure inside an operation is reported with the operation's own message, and
// the caller goes on.
TEST(UnexpectedErrorTest, EachOperationShowsItsMessage) {
  {
    // Every block takes its own run, so the list of shown messages holds just the one from its
    // operation.
    testing_support::FailingEngineRun r(testing_support::kUpdateFolderOnly);
    WriteFile(r.dir / "daten/artikel.dbf", "A");
    r.run.cSichPath = r.dir / "sich";
    // The file does exist, so the text expected below is this operation's fixed message; a file
    // that is merely missing brings up no dialog.
    r.run.DateiSichern("artikel.dbf", r.dir / "daten");
    EXPECT_EQ(r.Shown(), (Messages{{"Update - Fehler",
                                    "DATEI KONNTE NICHT GESICHERT WERDEN, "
                                    "DIE DATEI IST NICHT VORHANDEN"}}));
  }
  {
    testing_support::FailingEngineRun r(testing_support::kUpdateFolderOnly);
    WriteFile(r.dir / "alt/artikel.dbf", "A");
    r.run.DateiAltLoeschen(r.dir / "alt/artikel.dbf");
    EXPECT_EQ(r.Shown(), (Messages{{"Update - Fehler", "FEHLER BEIM LÖSCHEN DER ALT-DATEI"}}));
  }
  {
    testing_support::FailingEngineRun r(testing_support::kUpdateFolderOnly);
    WriteFile(r.dir / "daten/artikel.dbf", "A");
    fs::create_directories(r.dir / "daten/alt");
    // Starts as true so that the clearing can be seen: an unexpected error has to count as a copy
    // not made, and unlike an ordinary failed copy it also shows a message.
    r.form.lOld = true;
    r.run.DateiNachAlt("artikel.dbf", r.dir / "daten", r.dir / "daten/alt");
    EXPECT_FALSE(r.form.lOld);
    EXPECT_EQ(r.Shown(), (Messages{{"Update - Fehler", "FEHLER BEIM KOPIEREN DER SICHERUNG"}}));
  }
}

}  // namespace
