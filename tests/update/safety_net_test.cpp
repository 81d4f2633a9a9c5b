// The net around the tables on real demo installations: backups that no later run overwrites,
// folders that overlap, No to an incomplete backup. (A run killed and finished after the shop
// worked on: safety_net_kill_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/crc32.h"
#include "files/backup_generations.h"
#include "files/backup_manifest.h"
#include "platform/dialogs.h"
#include "platform/fs.h"
#include "run/collate.h"
#include "support/backup_generation.h"
#include "support/index_probe.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "update/restore_installation.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;
using restore_test::ReadTableFiles;
using restore_test::Shown;
using restore_test::TableSetDifferences;
using restore_test::WholeRun;
using testing_support::Contains;
using testing_support::ReadFile;

class SafetyNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::IndexTagsSupported(dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    fs::remove_all(dir / "probe");
    ApplyCollation();
    restore_test::WriteInstallation(veldra);
  }

  testing_support::TempDir dir;
  const std::string veldra = dir / "VELDRA";
};

// Each run backs up into a generation of its own: a table damaged after the first run does
// not replace its good copy; a file that did not change shares the previous copy's bytes; the
// newest two complete generations remain.
TEST_F(SafetyNetTest, BackupGenerationsAreNeverOverwrittenAndUnchangedFilesAreLinked) {
  ASSERT_NO_FATAL_FAILURE(restore_test::Update(veldra));
  const std::string sich = veldra + "/daten/sich";
  const std::vector<std::string> first = testing_support::Generations(sich);
  ASSERT_EQ(first.size(), 1u);
  const std::string good_kasse = ReadFile(sich + "/" + first[0] + "/kasse.dbf");
  std::ofstream(veldra + "/daten/kasse.dbf", std::ios::binary | std::ios::trunc) << "kaputt";

  {
    WholeRun second(veldra);  // its tables close with it
    second.run.FormActivate();
  }
  EXPECT_EQ(ReadFile(sich + "/" + first[0] + "/kasse.dbf"), good_kasse);
  const std::vector<std::string> two = testing_support::Generations(sich);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(ReadFile(sich + "/" + two[1] + "/kasse.dbf"), "kaputt");

  std::ofstream(veldra + "/daten/kasse.dbf", std::ios::binary | std::ios::trunc) << good_kasse;
  {
    WholeRun third(veldra);
    third.run.FormActivate();
    EXPECT_EQ(third.view.end_text, "Programmupdate beendet.") << Shown(third);
  }
  const std::vector<std::string> last = testing_support::Generations(sich);
  ASSERT_EQ(last.size(), 2u) << "the newest two complete generations remain";
  EXPECT_EQ(last[0], two[1]);
  for (const files::Generation& generation : files::ListGenerations(sich)) {
    EXPECT_TRUE(generation.complete) << generation.name;
  }
  // artikel did not change between the second and the third run: one file, two names.
  struct stat a {
  }, b{};
  ASSERT_EQ(stat((sich + "/" + last[0] + "/artikel.dbf").c_str(), &a), 0);
  ASSERT_EQ(stat((sich + "/" + last[1] + "/artikel.dbf").c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
  EXPECT_EQ(ReadFile(sich + "/" + last[1] + "/artikel.dbf"),
            ReadFile(veldra + "/daten/artikel.dbf"));
  // The manifest took the linked files' checksums from their comparison: they are right.
  const files::ManifestRead manifest = files::ReadBackupManifest(sich + "/" + last[1]);
  ASSERT_EQ(manifest.state, files::ManifestState::Complete);
  for (const files::ManifestEntry& entry : manifest.manifest.files) {
    const std::string content =
        ReadFile(platform::ResolvePath(sich + "/" + last[1] + "/" + entry.name));
    EXPECT_EQ(entry.sum.size, content.size()) << entry.name;
    EXPECT_EQ(entry.sum.crc,
              base::Crc32(reinterpret_cast<const uint8_t*>(content.data()), content.size()))
        << entry.name;
  }
}

// Folders that overlap are refused before anything changes in them.
TEST_F(SafetyNetTest, OverlappingFoldersAreRefused) {
  struct Case {
    const char* name;
    const char* backup;        // the backup folder, relative to the installation
    const char* client_path;   // an extra client record's folder ("" for none)
    const char* client_code;   //   and its code
    bool whole_run_refused;    // nothing changes anywhere
    const char* message_part;  // in the message shown
    const char* untouched;     // a folder that must not be created or changed ("" for none)
  } cases[] = {
      {"backup folder is the client folder", "mandant2", "", "", false, "liegt im Sicherungsordner",
       "mandant2"},
      {"backup folder holds the data folder", "", "", "", true, "enthält den Ordner", ""},
      {"backup folder is the data folder", "daten", "", "", true, "ist der Ordner", ""},
      {"client folder inside the backup folder", "daten/sich", "daten/sich/M03", "M03", false,
       "liegt im Sicherungsordner", "daten/sich/M03"},
      {"client folder is the main data folder", "daten/sich", "daten", "M04", false,
       "ist der Datenordner", ""},
      {"two clients with one code", "daten/sich", "mandant3", "m02", false, "hat schon der Mandant",
       "mandant3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(veldra);
    restore_test::WriteInstallation(veldra);
    fs::create_directories(veldra + "/mandant3");
    if (*c.client_path != '\0') {
      fs::copy_file(veldra + "/mandant2/vardat.dbf", veldra + "/mandant3/vardat.dbf");
      xbase::Environment env;
      xbase::Table clients(env);
      clients.SetDatabaseName(veldra + "/daten");
      clients.SetTableName("mandant.dbf");
      clients.SetExclusive(true);
      clients.Open();
      clients.Append();
      clients.SetValue("MANDPFAD", veldra + "/" + c.client_path);
      clients.SetValue("MKZ", std::string(c.client_code));
      clients.Post();
      clients.Close();
    }
    const restore_test::TableFiles daten = ReadTableFiles(veldra + "/daten");
    const restore_test::TableFiles client = ReadTableFiles(veldra + "/mandant2");
    const restore_test::TableFiles third = ReadTableFiles(veldra + "/mandant3");

    WholeRun run(veldra);
    run.form.edSichPath = *c.backup == '\0' ? veldra : veldra + "/" + c.backup;
    run.run.FormActivate();
    EXPECT_TRUE(Contains(Shown(run), c.message_part)) << Shown(run);
    EXPECT_TRUE(run.view.with_problems);
    if (c.whole_run_refused) {
      EXPECT_EQ(ReadTableFiles(veldra + "/daten"), daten);
      EXPECT_EQ(ReadTableFiles(veldra + "/mandant2"), client);
      EXPECT_TRUE(testing_support::Generations(run.form.edSichPath).empty());
    } else {
      // The refused client stays as it was; the main folder is updated.
      EXPECT_NE(ReadTableFiles(veldra + "/daten"), daten);
      EXPECT_TRUE(Contains(run.view.end_text, "mit Fehlern")) << run.view.end_text;
    }
    const std::string untouched = veldra + "/" + c.untouched;
    if (std::string(c.untouched) == "mandant2") {
      EXPECT_EQ(ReadTableFiles(untouched), client);
    } else if (std::string(c.untouched) == "mandant3") {
      EXPECT_EQ(ReadTableFiles(untouched), third);
    } else if (*c.untouched != '\0') {
      EXPECT_FALSE(fs::exists(untouched));
    }
  }
}

// No to an incomplete backup: nothing of the folder changes, the client and place-name tables
// included.
TEST_F(SafetyNetTest, NoToAnIncompleteBackupLeavesTheFolderAsItWas) {
  testing_support::BlockBackupCopy(veldra + "/daten/sich", "artikel.dbf");
  const restore_test::TableFiles daten = ReadTableFiles(veldra + "/daten");
  WholeRun run(veldra);
  run.run.FormActivate();  // the question is answered No
  EXPECT_TRUE(Contains(Shown(run), "IST UNVOLLSTÄNDIG")) << Shown(run);
  EXPECT_EQ(ReadTableFiles(veldra + "/daten"), daten);
}

}  // namespace
