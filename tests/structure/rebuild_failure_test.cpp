// A rebuild that cannot create its table, on real folders: the message names the true cause
// (no write permission, a full disk) in German, and the old table stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/engine_run.h"
#include "support/full_disk.h"
#include "support/no_permission_override.h"
#include "support/xbase_tables.h"
#include "xbase/error.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Column;
using testing_support::EngineRun;
using testing_support::Messages;
using testing_support::ReadFile;

const std::vector<Column> kOld = {{"NR", 'N', 5, 0}, {"NAME", 'C', 10, 0}};
const std::vector<Column> kNew = {{"NR", 'N', 5, 0}, {"NAME", 'C', 30, 0}};

void WriteOldLager(const std::string& folder) {
  testing_support::WriteTable(
      folder, "lager", {kOld, {{1.0, std::string("Brille")}, {2.0, std::string("Etui")}}, {}, {}});
}

void Load(TFortschritt& run) {
  run.InitFD();
  for (const Column& c : kNew) run.AddFD(c.name, std::string(1, c.type), c.width, c.decimals);
}

// Rebuilds lager in `folder` (old copies to `old_folder`) and checks what a failed creation
// shows: exactly `message`, a protocol line with the German `reason`, the old table unchanged.
// A failure of the whole folder (`folder_wide`: the disk full) travels on to the walk, which
// ends that folder.
void ExpectCreationFails(EngineRun& t, const std::string& folder, const std::string& old_folder,
                         const std::string& message, const std::string& reason,
                         bool folder_wide = false) {
  const std::string protocol = t.dir / "struprot.txt";
  t.run.protocol.SetFile(protocol);
  const std::string old_dbf = ReadFile(folder + "/lager.dbf");
  Load(t.run);

  if (folder_wide) {
    EXPECT_THROW(t.run.CreateOneTableFil(folder, "lager", old_folder), xbase::Error);
  } else {
    t.run.CreateOneTableFil(folder, "lager", old_folder);
  }

  EXPECT_EQ(t.Shown(), (Messages{{"Update - Fehler", message}}));
  EXPECT_EQ(ReadFile(folder + "/lager.dbf"), old_dbf);
  const std::string lines = ReadFile(protocol);
  EXPECT_NE(lines.find("lager.dbf: fehlgeschlagen, die Tabelle konnte nicht erstellt werden"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find(reason), std::string::npos) << lines;
  t.run.TempTable.Close();
}

TEST(RebuildFailure, AFolderWithoutWritePermissionIsNamedNotInUse) {
  EngineRun t;
  WriteOldLager(t.data());
  fs::permissions(t.data(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    testing_support::NoPermissionOverride ordinary_user;
    if (!ordinary_user.effective()) {
      fs::permissions(t.data(), fs::perms::owner_all);
      GTEST_SKIP() << "file permissions cannot be enforced here";
    }
    ExpectCreationFails(t, t.data(), t.data() + "/alt",
                        "DATEI KONNTE NICHT ERSTELLT WERDEN, KEINE SCHREIBBERECHTIGUNG",
                        "(Zugriff verweigert)");
  }
  fs::permissions(t.data(), fs::perms::owner_all);
}

TEST(RebuildFailure, AFullDiskIsNamedNotInUse) {
  EngineRun t;
  testing_support::FullDisk disk(t.dir / "voll");
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here (needs root)";
  fs::create_directories(t.dir / "voll/daten");
  WriteOldLager(t.dir / "voll/daten");
  disk.Fill();
  ExpectCreationFails(t, t.dir / "voll/daten", t.data() + "/alt",
                      "DATEI KONNTE NICHT ERSTELLT WERDEN, KEIN SPEICHERPLATZ",
                      "(kein Speicherplatz mehr auf dem Datenträger)", /*folder_wide=*/true);
}

}  // namespace
